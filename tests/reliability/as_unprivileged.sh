#!/usr/bin/env bash
# Runs a test program as the ordinary user nobody, for the cases that root's rights would pass
# without a check (root writes into read-only files and folders). The program is copied to a
# folder of nobody's own first, so it runs wherever the build tree is and whoever may read it;
# so is each helper program named with --with, which lands beside it, and the library named with
# --preload, which is preloaded into the test from there.
# Exits 77 (skipped) unless run as root: an ordinary user's own run of the test covers them.
# Usage: as_unprivileged.sh [--with HELPER]... [--preload LIBRARY] TEST_PROGRAM [ARGUMENTS...]
set -euo pipefail

helpers=()
preload=
while [ $# -ge 2 ] && { [ "$1" = --with ] || [ "$1" = --preload ]; }; do
    if [ "$1" = --with ]; then
        helpers+=("$2")
    else
        preload=$2
    fi
    shift 2
done
if [ $# -lt 1 ]; then
    echo "usage: $0 [--with HELPER]... [--preload LIBRARY] TEST_PROGRAM [ARGUMENTS...]" >&2
    exit 64
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the test's own run already is an ordinary user's"
    exit 77
fi
if ! command -v setpriv >/dev/null 2>&1 || ! id nobody >/dev/null 2>&1; then
    echo "FAIL: setpriv or the user nobody is missing" >&2
    exit 1
fi

program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home" "$work/run"
cp "$program" "${helpers[@]}" "$work/"
preload_copy=
if [ -n "$preload" ]; then
    cp "$preload" "$work/"
    preload_copy="$work/$(basename "$preload")"
fi
# A sanitizer build's suppressions must be readable by nobody too.
lsan_options=${LSAN_OPTIONS:-}
if [[ $lsan_options =~ (^|:)suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[2]}" "$work/lsan.supp"
    lsan_options=${lsan_options/suppressions=${BASH_REMATCH[2]}/suppressions=$work/lsan.supp}
fi
chown -R nobody "$work"
chmod 700 "$work/run"

status=0
setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups -- \
    env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
    LSAN_OPTIONS="$lsan_options" ${preload_copy:+"LD_PRELOAD=$preload_copy"} \
    "$work/$(basename "$program")" "$@" || status=$?
exit "$status"
