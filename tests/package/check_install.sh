#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a desktop needs is there.
set -euo pipefail
BUILD_DIR=$1
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$STAGE" cmake --install "$BUILD_DIR" --prefix /usr >/dev/null
for file in usr/bin/vorure \
            usr/share/applications/vorure.desktop \
            usr/share/icons/hicolor/scalable/apps/vorure.svg \
            usr/share/icons/hicolor/16x16/apps/vorure.png \
            usr/share/icons/hicolor/32x32/apps/vorure.png \
            usr/share/icons/hicolor/256x256/apps/vorure.png; do
    [ -s "$STAGE/$file" ] || fail "$file is not installed"
done
[ -x "$STAGE/usr/bin/vorure" ] || fail "usr/bin/vorure is not executable"
desktop-file-validate "$STAGE/usr/share/applications/vorure.desktop" \
    || fail "the desktop entry does not validate"
grep -qx 'Exec=vorure' "$STAGE/usr/share/applications/vorure.desktop" || fail "Exec is not vorure"
file "$STAGE/usr/share/icons/hicolor/32x32/apps/vorure.png" | grep -q '32 x 32, 8-bit colormap' \
    || fail "the 32 x 32 icon is not a 256-colour image"
"$STAGE/usr/bin/vorure" --version | grep -q '^vorure ' || fail "the installed binary does not run"
echo "install tree: 1 passed, 0 failed"
