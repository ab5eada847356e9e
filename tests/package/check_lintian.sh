#!/usr/bin/env bash
# Builds the Debian package from the build folder and runs lintian on it. The only tag allowed is
# the missing copyright file; any other error or warning fails, and so does lintian itself.
# Usage: check_lintian.sh BUILD_DIR
set -euo pipefail
BUILD_DIR=$1
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$OUT" >"$OUT/cpack.log" 2>&1 \
    || { cat "$OUT/cpack.log"; fail "cpack failed"; }
deb=$(ls "$OUT"/vorure_*.deb)
echo "package: $(basename "$deb")"

# The tags are judged here, so any status but 0 means that lintian itself failed.
status=0
lintian --fail-on none --tag-display-limit 0 --display-level '>=warning' "$deb" \
    >"$OUT/lintian.log" 2>&1 || status=$?
cat "$OUT/lintian.log"
[ "$status" -eq 0 ] || fail "lintian failed (status $status)"
# A package without a copyright file that lintian finds nothing wrong with was not looked at.
contents=$(dpkg-deb -c "$deb")
if ! grep -q ' \./usr/share/doc/vorure/copyright$' <<<"$contents"; then
    grep -q '^E: vorure: no-copyright-file$' "$OUT/lintian.log" \
        || fail "lintian did not report the missing copyright file: did it check the package?"
fi
others=$(grep -E '^[EW]: ' "$OUT/lintian.log" | grep -v '^[EW]: vorure: no-copyright-file$' || true)
[ -z "$others" ] || fail "lintian reports: $others"
echo "lintian: 1 passed, 0 failed"
