#!/usr/bin/env bash
# One strip per user and display, in a real X server under a window manager: a second start,
# whatever way DISPLAY spells the display, brings the running strip (or its settings window) to
# the front and ends saying so; the lock and the settings stay in folders of the user's own, and
# nothing is made in a home that does not exist or that belongs to someone else.
# Usage: instances.sh PATH_TO_VORURE [ARTIFACTS_DIR]
set -euo pipefail
BINARY=$1
ARTIFACTS=${2:-$PWD/e2e-artifacts}
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_x_session
APP_DIR="$HOME/.local/bin"
mkdir -p "$APP_DIR"
cp "$BINARY" "$APP_DIR/vorure"
INI="$XDG_CONFIG_HOME/vorure/vorure.ini"
DISPLAY_NUMBER=${DISPLAY#:}
# Users the checks run as; neither needs an entry in the password database.
ALICE=4242
BOB=4243

start_strip() {
    "$@" &
    APP_PID=$!
    STRIP=$(wait_for_window "$STRIP_TITLE")
}

stop_program() {
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}

# Position of the window $1 in the window manager's stacking order, bottom first.
stacking_position() {
    local position=0 window
    for window in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        [ "$((window))" -eq "$(($1))" ] && { echo "$position"; return 0; }
        position=$((position + 1))
    done
    echo -1
}

# Waits up to 5 s for the window $1 to be stacked above the window $2.
wait_for_above() {
    for _ in $(seq 50); do
        [ "$(stacking_position "$1")" -gt "$(stacking_position "$2")" ] && return 0
        sleep 0.1
    done
    fail "window $1 is not above window $2: $(xprop -root _NET_CLIENT_LIST_STACKING)"
}

# A window over the bottom-right corner, where the strip and the settings window sit.
cover_corner() {
    xmessage -geometry 700x300-0-0 "over the corner" >/dev/null 2>&1 &
    COVER_PID=$!
    COVER=$(wait_for_window xmessage)
    wait_for_above "$COVER" "$1"
}

uncover_corner() {
    kill "$COVER_PID" 2>/dev/null || true
    wait "$COVER_PID" 2>/dev/null || true
    wait_for_window_gone xmessage
}

# Runs a second start with the environment settings given, and checks it ended with status 0
# and one line on standard error holding $1.
second_start_says() {
    local expected=$1 output status=0
    shift
    output=$(env "$@" timeout 20 "$APP_DIR/vorure" 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 0 ] || fail "the second start ($*) ended with status $status: $output"
    [ "$(wc -l <<<"$output")" -eq 1 ] || fail "the second start ($*) printed: $output"
    grep -qF "$expected" <<<"$output" || fail "the second start ($*) said: $output"
}

one_strip() {
    [ "$(xdotool search --onlyvisible --name "^$STRIP_TITLE\$" | wc -l)" -eq 1 ] || fail "$1"
}

echo "== a copy installed in ~/.local/bin keeps no settings beside itself"
start_strip "$APP_DIR/vorure"

echo "== one strip per display, whatever the spelling"
for spelling in ":0$DISPLAY_NUMBER" "unix/:$DISPLAY_NUMBER" "unix:$DISPLAY_NUMBER" \
    ":$DISPLAY_NUMBER.0" "$DISPLAY"; do
    # libxcb 1.17 (Debian 13) reads "unix:N" as a host named unix; no X program reaches the
    # display by a spelling the X library does not take as this display.
    if ! xdpyinfo -display "$spelling" >/dev/null 2>&1; then
        echo "   DISPLAY=$spelling: the X library does not take it for this display; not tried"
        continue
    fi
    second_start_says "already running" DISPLAY="$spelling"
    one_strip "DISPLAY=$spelling started a second strip"
done
kill -0 "$APP_PID" 2>/dev/null || fail "the first strip ended"

echo "== a second start brings the strip to the front, and leaves the focus where it is"
cover_corner "$STRIP"
second_start_says "its date strip was brought to the front" LANG=C.UTF-8 LC_ALL= LC_MESSAGES=
wait_for_above "$STRIP" "$COVER"
[ "$(xdotool getactivewindow 2>/dev/null)" != "$STRIP" ] || fail "the strip took the focus"
screenshot second-start-strip
uncover_corner
cover_corner "$STRIP"
second_start_says "日付の表示を前面に出しました" LANG=ja_JP.UTF-8 LC_ALL= LC_MESSAGES=
wait_for_above "$STRIP" "$COVER"
uncover_corner
one_strip "a second start left two strips"

echo "== ... or the settings window, when that is what is open"
[ ! -e "$APP_DIR/vorure.ini" ] && [ ! -e "$INI" ] || fail "start-up wrote a settings file"
xdotool mousemove --window "$STRIP" 5 5 click --repeat 2 --delay 50 1
SETTINGS=$(wait_for_window "設定画面")
wait_for_line "$INI" "BKCOLOR=-2147483647"
[ ! -e "$APP_DIR/vorure.ini" ] || fail "the settings were saved beside the program"
cover_corner "$SETTINGS"
second_start_says "its settings window was brought to the front" LANG=C LC_ALL= LC_MESSAGES=
wait_for_above "$SETTINGS" "$COVER"
wait_for_focus "$SETTINGS"
screenshot second-start-settings
second_start_says "設定画面を前面に出しました" LC_ALL=ja_JP.UTF-8
[ "$(xdotool search --onlyvisible --name "^$STRIP_TITLE\$" | wc -l)" -eq 0 ] \
    || fail "a second start brought up a strip beside the settings window"
uncover_corner
stop_program

echo "== a settings file already beside the program is used"
printf '[FONT]\nFTCOLOR=255\n' >"$APP_DIR/vorure.ini"
start_strip "$APP_DIR/vorure"
xdotool mousemove --window "$STRIP" 5 5 click --repeat 2 --delay 50 1
wait_for_window "設定画面" >/dev/null
wait_for_line "$APP_DIR/vorure.ini" "BKCOLOR=-2147483647"
grep -qxF "FTCOLOR=255" "$APP_DIR/vorure.ini" || fail "the file beside the program was not read"
stop_program
rm "$APP_DIR/vorure.ini"

# The checks below run the program as other users, or as root with a home of its own.
if [ "$(id -u)" -ne 0 ]; then
    echo "instances end-to-end: all checks passed (those of other users' homes need root)"
    exit 0
fi
chmod 755 "$WORK"
USERS="$WORK/users"
mkdir -p "$USERS"

# Runs the program as alice, in the background, with the environment settings given and no
# folder of her own but those named there. Qt's fallback runtime folder goes into $USERS/tmp.
start_as_alice() {
    mkdir -p "$USERS/tmp"
    chown "$ALICE:$ALICE" "$USERS/tmp"
    setpriv --reuid=$ALICE --regid=$ALICE --clear-groups -- env -i PATH="$PATH" \
        DISPLAY="$DISPLAY" LANG=C.UTF-8 TMPDIR="$USERS/tmp" "$@" "$APP_DIR/vorure" &
    APP_PID=$!
    STRIP=$(wait_for_window "$STRIP_TITLE")
}

echo "== a home that does not exist is not made"
chown "$ALICE:$ALICE" "$USERS"
start_as_alice HOME="$USERS/missing/home"
stop_program
[ ! -e "$USERS/missing" ] || fail "the missing home was made: $(find "$USERS/missing")"

echo "== a home whose name is not UTF-8 keeps its name"
ODD_HOME=$(printf '%s/h\351me' "$USERS")
mkdir "$ODD_HOME"
chown "$ALICE:$ALICE" "$ODD_HOME"
start_as_alice HOME="$ODD_HOME"
[ -e "$ODD_HOME/.cache/vorure/vorure-:$DISPLAY_NUMBER.lock" ] \
    || fail "no lock in the home: $(find "$USERS" | od -c | head)"
output=$(setpriv --reuid=$ALICE --regid=$ALICE --clear-groups -- env -i PATH="$PATH" \
    DISPLAY="$DISPLAY" LANG=C.UTF-8 TMPDIR="$USERS/tmp" HOME="$ODD_HOME" \
    timeout 20 "$APP_DIR/vorure" 2>&1) || fail "the second start in the home ended with $?"
grep -qF "its date strip was brought to the front" <<<"$output" || fail "second start: $output"
stop_program
[ "$(find "$USERS" -mindepth 1 -maxdepth 1 ! -name tmp | wc -l)" -eq 1 ] \
    || fail "something was made beside the home: $(ls "$USERS" | od -c)"

echo "== another user's folders are not the user's own"
ALICE_HOME="$USERS/alice"
mkdir -p "$ALICE_HOME/.config" "$ALICE_HOME/.cache" "$ALICE_HOME/run"
chown -R "$ALICE:$ALICE" "$ALICE_HOME"
chmod 700 "$ALICE_HOME/run"
# A cache folder everyone may write in: still alice's, and no place for anyone else's files.
chmod 777 "$ALICE_HOME/.cache"
setpriv --reuid=$BOB --regid=$BOB --clear-groups -- env -i PATH="$PATH" DISPLAY="$DISPLAY" LANG=C.UTF-8 \
    TMPDIR="$USERS/tmp" HOME="$ALICE_HOME" XDG_CACHE_HOME="$ALICE_HOME/.cache" \
    "$APP_DIR/vorure" &
APP_PID=$!
STRIP=$(wait_for_window "$STRIP_TITLE")
stop_program
[ -z "$(find "$ALICE_HOME" ! -user $ALICE)" ] \
    || fail "bob left files in alice's home: $(find "$ALICE_HOME" ! -user $ALICE)"

echo "== root started with alice's environment keeps to root's own home"
# Root's home from the password database is replaced by a folder of the test's, in a mount
# namespace of the program's own, so that the real one is never touched.
ROOT_HOME=$(getent passwd 0 | cut -d: -f6)
STAND_IN="$WORK/root-home"
mkdir -m 700 "$STAND_IN"
if ! unshare --mount --propagation private -- mount --bind "$STAND_IN" "$ROOT_HOME" 2>/dev/null; then
    echo "instances end-to-end: all checks passed but root's (no mount namespace here)"
    exit 0
fi
start_strip unshare --mount --propagation private -- sh -c \
    'mount --bind "$0" "$1" && exec env HOME="$2" XDG_CONFIG_HOME="$2/.config" XDG_CACHE_HOME="$2/.cache" XDG_RUNTIME_DIR="$2/run" "$3"' \
    "$STAND_IN" "$ROOT_HOME" "$ALICE_HOME" "$APP_DIR/vorure"
xdotool mousemove --window "$STRIP" 5 5 click --repeat 2 --delay 50 1
SETTINGS=$(wait_for_window "設定画面")
wait_for_line "$STAND_IN/.config/vorure/vorure.ini" "BKCOLOR=-2147483647"
click_button "$SETTINGS" Command1
STRIP=$(wait_for_window "$STRIP_TITLE")
wait_for_line "$STAND_IN/.config/vorure/vorure.ini" "Bold=True"
stop_program
[ -e "$STAND_IN/.cache/vorure/vorure-:$DISPLAY_NUMBER.lock" ] \
    || fail "root's lock is not in root's home: $(find "$STAND_IN")"
[ -z "$(find "$ALICE_HOME" ! -user $ALICE)" ] \
    || fail "root left files in alice's home: $(find "$ALICE_HOME" ! -user $ALICE -ls)"

echo "instances end-to-end: all checks passed; screenshots in $ARTIFACTS"
