#!/usr/bin/env bash
# Starts the real program in a real X server under a window manager with one broken settings
# file after another. Each time the strip must come up exactly as with no settings file at all
# (the same pixels, so the same font, size and colours), in its corner, and the file must be left
# as it was, to the byte and to the modification time. The clock is held on one day through
# libfaketime, so that no midnight changes the text between two pictures.
# Usage: badfiles_e2e.sh PATH_TO_VORURE LIBFAKETIME [ARTIFACTS_DIR]
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 PATH_TO_VORURE LIBFAKETIME [ARTIFACTS_DIR]" >&2
    exit 64
fi
BINARY=$1
LIBFAKETIME=$2
ARTIFACTS=${3:-$PWD/e2e-artifacts}/badfiles
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xsession.sh"

start_x_session
APP_DIR="$WORK/app"
mkdir -p "$APP_DIR" "$ARTIFACTS"
cp "$BINARY" "$APP_DIR/vorure"
INI="$APP_DIR/vorure.ini"
# The library is preloaded ahead of a sanitizer build's runtime, which that otherwise refuses.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

start_strip() {
    env LD_PRELOAD="$LIBFAKETIME" FAKETIME="@2019-05-01 12:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        "$APP_DIR/vorure" &
    APP_PID=$!
    STRIP=$(wait_for_window "$STRIP_TITLE")
}

stop_strip() {
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    # libfaketime keeps a semaphore and a shared memory object per process and removes them at
    # exit, which a killed process never reaches; left behind, they trouble a later process that
    # is given the same id.
    rm -f "/dev/shm/sem.faketime_sem_$APP_PID" "/dev/shm/faketime_shm_$APP_PID"
    APP_PID=
}

# The strip's pixels into $1, once drawing has settled: two pictures in a row alike.
settled_picture() {
    local previous="$WORK/previous.png"
    import -window "$STRIP" "$previous"
    for _ in $(seq 50); do
        sleep 0.1
        import -window "$STRIP" "$1"
        cmp -s "$previous" "$1" && return 0
        mv "$1" "$previous"
    done
    fail "the strip never stopped changing"
}

same_pixels() {
    compare -metric AE "$1" "$2" null: >/dev/null 2>&1
}

# What would show that the file was touched: its bytes and its modification time.
file_state() {
    { sha256sum <"$INI"; stat -c '%y' "$INI"; } 2>/dev/null || echo missing
}

echo "== the designed look, with no settings file"
start_strip
settled_picture "$ARTIFACTS/designed.png"
client_geometry "$STRIP"
DESIGNED_SIZE="${WIDTH}x$HEIGHT"
echo "strip at $X,$Y size $DESIGNED_SIZE"
[ $((X + WIDTH)) -eq $SCREEN_WIDTH ] || fail "right edge at $((X + WIDTH))"
[ $((Y + HEIGHT)) -eq $((SCREEN_HEIGHT - CORNER_GAP)) ] || fail "bottom edge at $((Y + HEIGHT))"
stop_strip
[ ! -e "$INI" ] || fail "start-up wrote a settings file"

random_bytes() { # count seed
    local i hex
    RANDOM=$2
    for ((i = 0; i < $1; i++)); do
        printf -v hex %02x $((RANDOM % 256))
        printf "\\x$hex"
    done
}

# name, then the command that writes the file's contents to stdout
checked=0
check_bad_file() {
    local name=$1
    shift
    "$@" >"$INI"
    touch -d '2001-02-03 04:05:06.789' "$INI"
    local before
    before=$(file_state)
    echo "== $name ($(stat -c %s "$INI") bytes)"
    start_strip
    local picture="$ARTIFACTS/$name.png"
    settled_picture "$picture"
    client_geometry "$STRIP"
    [ "${WIDTH}x$HEIGHT" = "$DESIGNED_SIZE" ] || fail "$name: strip is ${WIDTH}x$HEIGHT"
    [ $((X + WIDTH)) -eq $SCREEN_WIDTH ] || fail "$name: right edge at $((X + WIDTH))"
    [ $((Y + HEIGHT)) -eq $((SCREEN_HEIGHT - CORNER_GAP)) ] || fail "$name: bottom at $((Y + HEIGHT))"
    same_pixels "$ARTIFACTS/designed.png" "$picture" \
        || fail "$name: the strip does not look as designed; see $picture"
    stop_strip
    [ "$(file_state)" = "$before" ] || fail "$name: the settings file was touched"
    local leftovers
    leftovers=$(find "$APP_DIR" -name '.*' ! -name . | head -n 5)
    [ -z "$leftovers" ] || fail "$name: left behind: $leftovers"
    checked=$((checked + 1))
}

check_bad_file empty true
check_bad_file random-bytes random_bytes 4096 20190501
check_bad_file huge bash -c 'printf "[FONT]\nSize=20\nBKCOLOR=255\n"; head -c 25165824 /dev/zero | tr "\0" ";"'
check_bad_file long-line bash -c 'printf "; "; head -c 614400 /dev/zero | tr "\0" x; printf "\n[FONT]\nSize=big\n"'
check_bad_file not-numbers printf '[FONT]\nSize=nine\nBold=2\nItalic=yes\nBKCOLOR=red\nFTCOLOR=0x0000FF\n'
check_bad_file out-of-range printf '[FONT]\nBKCOLOR=4294967296\nFTCOLOR=-2147483649\n'
check_bad_file size-zero printf '[FONT]\nSize=0\n'
check_bad_file size-negative printf '[FONT]\nSize=-9\n'
check_bad_file size-nan printf '[FONT]\nSize=NaN\n'
check_bad_file size-1e300 printf '[FONT]\nSize=1e300\n'
check_bad_file size-4096 printf '[FONT]\nSize=4096\n'
check_bad_file missing-system-colours printf '[FONT]\nBKCOLOR=&H800000FF&\nFTCOLOR=&H800000FF&\n'
check_bad_file no-encoding printf '[FONT]\nNAME=\xfd\xfe\xff\n; caf\xe9\n'

echo "== a socket where the settings file belongs"
# Nothing can be read from it or saved into it: the strip starts in the designed look, and the
# save of the hand-over is refused with a message while the socket stays as it was.
rm -f "$INI"
perl -MIO::Socket::UNIX -e \
    'IO::Socket::UNIX->new(Type => SOCK_STREAM, Local => $ARGV[0], Listen => 1) or die "$!\n"' \
    "$INI"
start_strip
settled_picture "$ARTIFACTS/socket.png"
same_pixels "$ARTIFACTS/designed.png" "$ARTIFACTS/socket.png" \
    || fail "socket: the strip does not look as designed; see $ARTIFACTS/socket.png"
xdotool mousemove --window "$STRIP" 5 5 click --repeat 2 --delay 50 1
# In a command substitution, where a search that finds nothing yet does not end the script.
settings=$(wait_for_window "設定画面")
message=$(wait_for_window "設定の保存")
echo "settings window $settings, message $message"
import -window root "$ARTIFACTS/socket-message.png"
stop_strip
[ -S "$INI" ] || fail "socket: the socket was replaced"
leftovers=$(find "$APP_DIR" -name '.*' ! -name . | head -n 5)
[ -z "$leftovers" ] || fail "socket: left behind: $leftovers"

echo "bad settings files end-to-end: $checked files, all in the designed look and untouched;" \
    "a socket in their place refused with a message"
