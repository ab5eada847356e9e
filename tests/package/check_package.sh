#!/usr/bin/env bash
# Checks the Debian package that build_package.sh built: its contents and dependencies.
# The libraries' packages are asked of this system (whichever package holds each library the
# program links), so the check holds on every Debian release whatever the packages are named.
# Usage: check_package.sh BUILD_DIR PACKAGE_DIR
set -euo pipefail
BUILD_DIR=$1
PACKAGE_DIR=$2
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

shopt -s nullglob
debs=("$PACKAGE_DIR"/vorure_*.deb)
[ "${#debs[@]}" -eq 1 ] || fail "expected one package in $PACKAGE_DIR, found ${#debs[@]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/vorure ./usr/share/applications/vorure.desktop \
            ./usr/share/icons/hicolor/scalable/apps/vorure.svg \
            ./usr/share/icons/hicolor/32x32/apps/vorure.png \
            ./usr/share/metainfo/invalid.example.vorure.metainfo.xml \
            ./usr/share/man/man1/vorure.1.gz \
            ./usr/share/man/ja/man1/vorure.1.gz \
            ./usr/share/doc/vorure/changelog.gz; do
    grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done

# The packaged program, not the build tree's.
dpkg-deb -x "$deb" "$OUT/root"
program=$OUT/root/usr/bin/vorure
file "$program" | grep -q ', stripped' || fail "the packaged program is not stripped: $(file "$program")"
"$program" --version | grep -q '^vorure ' || fail "the packaged program does not run"

# The package this system installs the shared library $1 (a name like libQt6Core.so.6) from.
# Where the library was found is asked of the dynamic linker; dpkg may know the file under
# /lib or /usr/lib, depending on the release.
package_of_library() {
    local path candidate owner
    path=$(ldd "$program" | awk -v lib="$1" '$1 == lib && $3 ~ /^\// { print $3 }')
    [ -n "$path" ] || fail "the dynamic linker does not find $1"
    for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr${path#/usr}"; do
        # "package:arch: path", or "one, other: path" for a file that two packages share.
        owner=$(dpkg-query -S "$candidate" 2>/dev/null \
            | awk '!/^diversion / { sub(/: \/.*/, ""); sub(/,.*/, ""); sub(/:.*/, ""); print; exit }') \
            || continue
        [ -n "$owner" ] && { echo "$owner"; return 0; }
    done
    fail "no installed package holds $path"
}

needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6; do
    grep -qx "$library" <<<"$needed" || fail "the program does not link $library: $needed"
done
grep -q '^libicuuc\.so\.' <<<"$needed" || fail "the program does not link ICU: $needed"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The names in Depends, one a line, without versions and architectures.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/:[a-z0-9]+//; s/[[:space:]]//g')
depends_on() { grep -qxF "$1" <<<"$depends_names"; }
# Every library the program links comes in through a dependency on the package that holds it.
depended=()
for library in $needed; do
    package=$(package_of_library "$library")
    depended+=("$package")
    depends_on "$package" || fail "the package does not depend on $package, which holds $library"
done
echo "libraries' packages: $(printf '%s\n' "${depended[@]}" | sort -u | tr '\n' ' ')"
# What no library says: the X11 platform plugin, the faces of the designed look and Qt's
# translations.
for package in qt6-qpa-plugins fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n; do
    depends_on "$package" || fail "the package does not depend on $package"
done
# A program with the native Wayland path runs it on Qt's Wayland platform plugin.
if grep -q '^libLayerShellQtInterface\.so\.' <<<"$needed"; then
    depends_on qt6-wayland || fail "the package does not depend on qt6-wayland"
fi
[ "$(dpkg-deb -f "$deb" Package)" = vorure ] || fail "the package is not named vorure"
# The face with a real bold for the designed look, recommended rather than required (it is large).
[ "$(dpkg-deb -f "$deb" Recommends)" = fonts-noto-cjk ] \
    || fail "the package does not recommend fonts-noto-cjk: $(dpkg-deb -f "$deb" Recommends)"

# The description reads as written in CMakeLists.txt, every line of it: quotes, Japanese and all.
# The control file indents each line after the summary by one space.
intended=$(cat "$BUILD_DIR/package-description.txt")
built=$(dpkg-deb -f "$deb" Description | sed '2,$s/^ //')
[ "$built" = "$intended" ] \
    || fail "the package's description differs from the intended text:$(diff <(echo "$intended") <(echo "$built"))"
while IFS= read -r line; do
    [ "$(LC_ALL=C.UTF-8 wc -m <<<"$line")" -le 81 ] || fail "a description line is over 80 characters: $line"
done < <(dpkg-deb -f "$deb" Description)
echo "package contents and dependencies: 1 passed, 0 failed"
