#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its contents and dependencies.
set -euo pipefail
BUILD_DIR=$1
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$OUT" >"$OUT/cpack.log" 2>&1 \
    || { cat "$OUT/cpack.log"; fail "cpack failed"; }
deb=$(ls "$OUT"/vorure_*.deb)
[ -f "$deb" ] || fail "no package was built"
echo "package: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/vorure ./usr/share/applications/vorure.desktop \
            ./usr/share/icons/hicolor/scalable/apps/vorure.svg \
            ./usr/share/icons/hicolor/32x32/apps/vorure.png; do
    grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 libqt6gui6 libqt6core6 'libicu72' qt6-qpa-plugins \
               fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n; do
    grep -q "\b$package\b" <<<"$depends" || fail "the package does not depend on $package"
done
[ "$(dpkg-deb -f "$deb" Package)" = vorure ] || fail "the package is not named vorure"
echo "package contents and dependencies: 1 passed, 0 failed"
