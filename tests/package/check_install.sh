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
            usr/share/icons/hicolor/256x256/apps/vorure.png \
            usr/share/metainfo/invalid.example.vorure.metainfo.xml \
            usr/share/man/man1/vorure.1.gz \
            usr/share/man/ja/man1/vorure.1.gz \
            usr/share/doc/vorure/changelog.gz; do
    [ -s "$STAGE/$file" ] || fail "$file is not installed"
done
[ -x "$STAGE/usr/bin/vorure" ] || fail "usr/bin/vorure is not executable"
desktop-file-validate "$STAGE/usr/share/applications/vorure.desktop" \
    || fail "the desktop entry does not validate"
grep -qx 'Exec=vorure' "$STAGE/usr/share/applications/vorure.desktop" || fail "Exec is not vorure"
file "$STAGE/usr/share/icons/hicolor/32x32/apps/vorure.png" | grep -q '32 x 32, 8-bit colormap' \
    || fail "the 32 x 32 icon is not a 256-colour image"
"$STAGE/usr/bin/vorure" --version | grep -q '^vorure ' || fail "the installed binary does not run"
# The manual page and the changelog are gzip files of the same version as the program.
version=$("$STAGE/usr/bin/vorure" --version | sed 's/^vorure //')
# The pages are made from templates: no placeholder may be left for a reader to see.
for page in man/man1/vorure.1.gz man/ja/man1/vorure.1.gz; do
    manual=$(gzip -dc "$STAGE/usr/share/$page") || fail "$page is no gzip file"
    grep -q "^\.TH VORURE 1 .*\"vorure $version\"" <<<"$manual" \
        || fail "$page is not the manual page of vorure $version"
    placeholders=$(grep -o '@[A-Za-z_]*@' <<<"$manual" || true)
    [ -z "$placeholders" ] || fail "$page shows placeholders: $placeholders"
    # groff formats the page as man does, without a warning (no line too long to break).
    warnings=$(preconv -e UTF-8 <<<"$manual" | groff -man -Tutf8 -ww -z 2>&1) \
        || fail "groff cannot format $page: $warnings"
    [ -z "$warnings" ] || fail "$page: $warnings"
done
changelog=$(gzip -dc "$STAGE/usr/share/doc/vorure/changelog.gz") || fail "the changelog is no gzip file"
[[ $changelog == "vorure ($version) "* ]] || fail "the changelog does not start with version $version"
echo "install tree: 1 passed, 0 failed"
