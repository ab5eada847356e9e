#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and validates the AppStream metadata there, alone
# and together with the desktop entry it launches, without the network.
# Usage: check_appstream.sh BUILD_DIR
set -euo pipefail
BUILD_DIR=$1
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$STAGE" cmake --install "$BUILD_DIR" --prefix /usr >/dev/null
metainfo=$(ls "$STAGE"/usr/share/metainfo/*.metainfo.xml)
[ "$(wc -l <<<"$metainfo")" -eq 1 ] || fail "not one metainfo file: $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "$(basename "$metainfo") does not validate"
appstreamcli validate-tree --no-net "$STAGE" || fail "the install tree does not validate"
# The component must lead to the program's own desktop entry and binary.
grep -q '<launchable type="desktop-id">vorure.desktop</launchable>' "$metainfo" \
    || fail "the metainfo does not launch vorure.desktop"
[ -f "$STAGE/usr/share/applications/vorure.desktop" ] || fail "vorure.desktop is not installed"
grep -q '<binary>vorure</binary>' "$metainfo" || fail "the metainfo does not provide the binary"
echo "appstream metainfo: 1 passed, 0 failed"
