#!/usr/bin/env bash
# Runs the built program with its clock frozen by libfaketime on either side of midnight, where the
# era or the year changes, and checks the line `--print` writes; then checks how the program answers
# its other options.
# Usage: print_midnight.sh PATH_TO_VORURE LIBFAKETIME
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PATH_TO_VORURE LIBFAKETIME" >&2
    exit 64
fi
program=$1
libfaketime=$2
if [ ! -x "$program" ]; then
    echo "FAIL: not an executable: $program" >&2
    exit 1
fi
if [ ! -f "$libfaketime" ]; then
    echo "FAIL: libfaketime not found: $libfaketime" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A locale that always exists, so nothing is printed about a missing one.
export LC_ALL=C.UTF-8
unset LANGUAGE
# libfaketime is preloaded ahead of a sanitizer build's ASan runtime, which ASan otherwise refuses.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

passed=0
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=$((failed + 1))
}
pass() {
    echo "ok: $*"
    passed=$((passed + 1))
}

# Runs the program with the given words before it (environment) and after it (arguments);
# leaves what it wrote in $work/out and $work/err and its exit code in $status.
status=0
run() {
    local -a before=() after=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        before+=("$1")
        shift
    done
    shift
    after=("$@")
    status=0
    "${before[@]}" "$program" "${after[@]}" >"$work/out" 2>"$work/err" </dev/null || status=$?
}

# check_print ZONE LOCAL_TIME EXPECTED_LINE: `--print` with the clock frozen at LOCAL_TIME in ZONE.
check_print() {
    local zone=$1 local_time=$2 expected=$3
    local what="--print at $local_time in $zone"
    run env TZ="$zone" LD_PRELOAD="$libfaketime" FAKETIME="$local_time" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        -- --print
    printf '%s\n' "$expected" >"$work/expected"
    if [ "$status" -ne 0 ]; then
        fail "$what exited $status: $(cat "$work/err")"
    elif ! cmp -s "$work/out" "$work/expected"; then
        fail "$what printed '$(cat "$work/out")', expected '$expected'"
    elif [ -s "$work/err" ]; then
        fail "$what wrote to stderr: $(cat "$work/err")"
    else
        pass "$what"
    fi
}

# The local time in ZONE of a moment given in UTC.
local_time_in() {
    TZ=$1 date -d "$2 UTC" '+%Y-%m-%d %H:%M:%S'
}

check_print Asia/Tokyo '2019-04-30 23:59:59' '平成31年04月30日  火曜日'
check_print Asia/Tokyo '2019-05-01 00:00:00' '令和元年05月01日  水曜日'
check_print Asia/Tokyo '2019-12-31 23:59:59' '令和元年12月31日  火曜日'
check_print Asia/Tokyo '2020-01-01 00:00:00' '令和2年01月01日  水曜日'

# One moment, two dates: the line follows the local date, not the date in Japan or in UTC.
moment='2019-04-30 12:00:00'
check_print Pacific/Kiritimati "$(local_time_in Pacific/Kiritimati "$moment")" '令和元年05月01日  水曜日'
check_print America/Adak "$(local_time_in America/Adak "$moment")" '平成31年04月30日  火曜日'

for option in --help -h; do
    run -- "$option"
    if [ "$status" -ne 0 ]; then
        fail "$option exited $status"
    elif ! head -n 1 "$work/out" | grep -q '^Usage: .*--print'; then
        fail "$option printed no usage line: $(cat "$work/out")"
    elif [ -s "$work/err" ]; then
        fail "$option wrote to stderr: $(cat "$work/err")"
    else
        pass "$option"
    fi
done

for option in --version -V; do
    run -- "$option"
    if [ "$status" -ne 0 ]; then
        fail "$option exited $status"
    elif [ "$(wc -l <"$work/out")" -ne 1 ] || ! grep -Eq '^vorure [0-9]+\.[0-9]+\.[0-9]+$' "$work/out"; then
        fail "$option printed '$(cat "$work/out")', expected 'vorure <version>'"
    elif [ -s "$work/err" ]; then
        fail "$option wrote to stderr: $(cat "$work/err")"
    else
        pass "$option"
    fi
done

run -- --bogus
if [ "$status" -ne 2 ]; then
    fail "--bogus exited $status, expected 2"
elif [ -s "$work/out" ]; then
    fail "--bogus wrote to stdout: $(cat "$work/out")"
elif [ "$(head -n 1 "$work/err")" != "vorure: unrecognized option '--bogus'" ]; then
    fail "--bogus wrote '$(head -n 1 "$work/err")' first on stderr"
elif ! grep -q '^Usage: ' "$work/err"; then
    fail "--bogus wrote no usage to stderr: $(cat "$work/err")"
else
    pass "--bogus"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
