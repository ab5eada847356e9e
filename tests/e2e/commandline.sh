#!/usr/bin/env bash
# The built program on the command line: the line `--print` writes with the clock frozen by
# libfaketime on either side of midnight, where the era or the year changes, and far from today;
# the line of a given date and a year's holidays; then how it answers its other options, a stdout
# that cannot be written, and no X display; the help's language, and the character set of
# Japanese locales in EUC-JP and Shift_JIS.
# Usage: commandline.sh PATH_TO_VORURE LIBFAKETIME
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
# leaves what it wrote in $work/out and $work/err and its exit code in $status. OUT=FILE first
# sends its standard output there instead.
status=0
run() {
    local -a before=() after=()
    local out="$work/out"
    if [[ $1 == OUT=* ]]; then
        out=${1#OUT=}
        : >"$work/out"
        shift
    fi
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        before+=("$1")
        shift
    done
    shift
    after=("$@")
    status=0
    "${before[@]}" "$program" "${after[@]}" >"$out" 2>"$work/err" </dev/null || status=$?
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

# check WHAT STATUS STDOUT STDERR [ENVIRONMENT...] -- [ARGUMENTS...]: the exit status, and
# extended regular expressions that the whole of stdout and of stderr must match ('' for nothing
# written).
check() {
    local what=$1 expected_status=$2 out_pattern=$3 err_pattern=$4
    shift 4
    run "$@"
    local out err
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    # Bash's regular expressions let '.' match line ends too.
    if [ "$status" -ne "$expected_status" ]; then
        fail "$what exited $status, expected $expected_status: $err"
    elif ! [[ $out =~ ^${out_pattern}$ ]]; then
        fail "$what wrote to stdout: $out"
    elif ! [[ $err =~ ^${err_pattern}$ ]]; then
        fail "$what wrote to stderr: $err"
    else
        pass "$what"
    fi
}

usage='Usage: vorure \[--print \[--date DATE\] \| --holidays YEAR \| --help \| --version\].*'
far_future="LD_PRELOAD=$libfaketime"
check --help 0 "$usage" '' -- --help
check -h 0 "$usage" '' -- -h
check --version 0 'vorure [0-9]+\.[0-9]+\.[0-9]+' '' -- --version
check -V 0 'vorure [0-9]+\.[0-9]+\.[0-9]+' '' -- -V
check "an unknown option" 2 '' "vorure: unrecognized option '--bogus'.${usage}" -- --bogus
check "a word" 2 '' "vorure: unexpected argument 'now'.${usage}" -- now
check "two options" 2 '' "vorure: unexpected argument '--help'.${usage}" -- --print --help
check "--help to a full disk" 1 '' '' OUT=/dev/full -- --help
check "--version to a full disk" 1 '' '' OUT=/dev/full -- --version
check "--print to a full disk" 1 '' '' OUT=/dev/full -- --print
check "--print in the last year the calendar names" 0 '令和7981年12月31日  金曜日' '' \
    env "$far_future" FAKETIME='@9999-12-31 12:00:00' -- --print
check "--print with the clock 30000 years ahead" 1 '' 'vorure: .*outside the years.*' \
    env "$far_future" FAKETIME=+970095000000 -- --print
check "no X display" 1 '' 'vorure: no X display: DISPLAY is not set' \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM --
check "an X display nobody answers" 1 '' 'vorure: cannot open display :99999' \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:99999 --

# Qt's own options reach the strip's start: no longer refused as unknown.
check "-platformtheme without a display" 1 '' 'vorure: no X display: DISPLAY is not set' \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -- -platformtheme gtk3
check "-display names the display to check" 1 '' 'vorure: cannot open display :99998' \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:99999 -- -display :99998
check "-platformtheme without its value" 2 '' "vorure: option '-platformtheme' needs a value.${usage}" \
    -- -platformtheme

# Any date's line, and a year's holidays.
check "--print --date on the first day of Heisei" 0 '平成元年01月08日  日曜日' '' -- --print --date 1989-01-08
check "--date before --print" 0 '昭和64年01月07日  土曜日' '' -- --date=1989-01-07 --print
check "--print --date on the first day of Reiwa" 0 '令和元年05月01日  水曜日' '' -- --print --date 2019-05-01
check "--print --date on the last day the eras name" 0 '令和7981年12月31日  金曜日' '' -- --print --date 9999-12-31
check "--holidays 2027" 0 '2027-01-01 元日.2027-01-11 成人の日.*2027-03-22 振替休日.*2027-11-23 勤労感謝の日' '' \
    -- --holidays 2027
if [ "$status" -eq 0 ] && [ "$(wc -l <"$work/out")" -eq 17 ]; then
    pass "--holidays 2027 has 17 lines"
else
    fail "--holidays 2027 wrote $(wc -l <"$work/out") lines, expected 17"
fi
check "--holidays in a year before the Act" 0 '' '' -- --holidays 1947
check "--holidays to a full disk" 1 '' '' OUT=/dev/full -- --holidays 2027
check "a malformed date" 2 '' "vorure: invalid date '1989/01/08': write it as YYYY-MM-DD" \
    -- --print --date 1989/01/08
check "a date that does not exist" 2 '' "vorure: no such date '2021-02-29'" -- --print --date 2021-02-29
check "a date no era names" 2 '' "vorure: the year 0645 is outside the years 646 to 9999 that the era names cover" \
    -- --print --date 0645-12-31
check "a malformed year" 2 '' "vorure: invalid year '２０２７': write it in digits, as 2027" -- --holidays ２０２７
check "a year no era names" 2 '' "vorure: the year 10000 is outside the years 646 to 9999 that the era names cover" \
    -- --holidays 10000
check "--date without --print" 2 '' "vorure: --date goes with --print.${usage}" -- --date 2019-05-01

# The help speaks the messages locale's language: the first of LC_ALL, LC_MESSAGES, LANG set.
japanese_usage='使い方: vorure \[--print \[--date DATE\] \| --holidays YEAR \| --help \| --version\].*'
check "--help under LANG=ja_JP.UTF-8" 0 "$japanese_usage" '' env -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8 -- --help
check "--help under LANG=C" 0 "$usage" '' env -u LC_ALL -u LC_MESSAGES LANG=C -- --help
check "--help under LC_MESSAGES=C, LANG=ja_JP.UTF-8" 0 "$usage" '' \
    env -u LC_ALL LC_MESSAGES=C LANG=ja_JP.UTF-8 -- --help
check "--help under LC_ALL=ja_JP.UTF-8" 0 "$japanese_usage" '' env LC_ALL=ja_JP.UTF-8 LANG=C -- --help

# Japanese locales in the older character sets, made with localedef into a folder of the test's
# own (LOCPATH), since a test machine need not have them: the lines come in the locale's set.
# check_charset LOCALE CHARSET WHAT ARGUMENTS...
check_charset() {
    local locale=$1 charset=$2 what=$3
    shift 3
    run env LOCPATH="$work/locales" LC_ALL="$locale" -- "$@"
    local expected
    # The UTF-8 reference in the same language: a Japanese LC_ALL, whether or not it is installed.
    expected=$(env -u LOCPATH LC_ALL=ja_JP.UTF-8 "$program" "$@" | iconv -f UTF-8 -t "$charset" | od -An -tx1)
    if [ "$status" -ne 0 ]; then
        fail "$what under $locale exited $status: $(cat "$work/err")"
    elif [ "$(od -An -tx1 <"$work/out")" != "$expected" ]; then
        fail "$what under $locale wrote $(od -An -tx1 <"$work/out" | head -c 120)"
    elif [ -s "$work/err" ]; then
        fail "$what under $locale wrote to stderr: $(cat "$work/err")"
    else
        pass "$what under $locale is in $charset"
    fi
}
mkdir -p "$work/locales"
if localedef -i ja_JP -f EUC-JP "$work/locales/ja_JP.eucJP" >/dev/null 2>&1 \
    && localedef --no-warnings=ascii -i ja_JP -f SHIFT_JIS "$work/locales/ja_JP.SJIS" >/dev/null 2>&1 \
    && localedef -i en_US -f ISO-8859-1 "$work/locales/en_US.ISO-8859-1" >/dev/null 2>&1; then
    for pair in ja_JP.eucJP:EUC-JP ja_JP.SJIS:SHIFT_JIS; do
        locale=${pair%%:*}
        charset=${pair#*:}
        check_charset "$locale" "$charset" "--print --date" --print --date 2019-05-01
        check_charset "$locale" "$charset" "--holidays" --holidays 2019
        check_charset "$locale" "$charset" "--help" --help
    done
    check_charset ja_JP.eucJP EUC-JP "--print" --print
    # A set without Japanese gets a '?' for each character it lacks, and nothing breaks.
    check "--print --date under ISO-8859-1" 0 '\?\?\?\?05\?01\?  \?\?\?' '' \
        env LOCPATH="$work/locales" LC_ALL=en_US.ISO-8859-1 -- --print --date 2019-05-01
else
    echo "skipped: localedef cannot make the EUC-JP, Shift_JIS and ISO-8859-1 locales here (package locales)"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
