#!/usr/bin/env bash
# Runs lintian on the Debian package that build_package.sh built. The only tag allowed is
# the missing copyright file; any other error or warning fails, and so does lintian itself.
# Usage: check_lintian.sh PACKAGE_DIR
set -euo pipefail
PACKAGE_DIR=$1
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

shopt -s nullglob
debs=("$PACKAGE_DIR"/vorure_*.deb)
[ "${#debs[@]}" -eq 1 ] || fail "expected one package in $PACKAGE_DIR, found ${#debs[@]}"
deb=${debs[0]}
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
