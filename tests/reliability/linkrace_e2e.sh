#!/usr/bin/env bash
# The real program in a real X server, while another user re-points the settings file between
# the opening of 設定画面 and O K:
#   1. root runs it with a user's HOME (as sudo -E leaves it), and the user's vorure.ini is a
#      symbolic link, which the user turns towards a root-owned folder of scripts: root keeps to
#      its own home and never reaches the link;
#   2. a user runs a portable copy in a folder of theirs that their group may write, and another
#      member of the group swaps vorure.ini for a link to the user's ~/.bashrc.
# Nothing may be written where the links lead; the user's own O K is refused with a message.
# Needs root, to be the other users; exits 77 (skipped) otherwise.
# Usage: linkrace_e2e.sh PATH_TO_VORURE [ARTIFACTS_DIR]
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 PATH_TO_VORURE [ARTIFACTS_DIR]" >&2
    exit 64
fi
BINARY=$1
ARTIFACTS=${2:-$PWD/e2e-artifacts}/linkrace
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the other users of this test cannot be played"
    exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xsession.sh"

# Ids of the user and of another member of the user's group; no password entries needed.
ALICE=4242
BOB=4244
SHARE=4343

start_x_session
mkdir -p "$ARTIFACTS"
# The other users pass through the session's folder to their own.
chmod 711 "$WORK"
ALICE_HOME="$WORK/alice"
mkdir -p "$ALICE_HOME/.config/vorure" "$ALICE_HOME/run"
printf '# alice\n' >"$ALICE_HOME/.bashrc"
printf '[FONT]\nNAME=Alice\n' >"$ALICE_HOME/real.ini"
chown -R "$ALICE:$ALICE" "$ALICE_HOME"
chmod 700 "$ALICE_HOME/run"
SCRIPTS="$WORK/profile.d"
mkdir "$SCRIPTS"

# What would show that a file was touched: its bytes and its modification time.
file_state() {
    { sha256sum <"$1"; stat -c '%y' "$1"; } 2>/dev/null || echo missing
}

# The settings window of the strip $1 after a double-click on it.
open_settings() {
    xdotool mousemove --window "$1" 5 5 click --repeat 2 --delay 50 1
    SETTINGS=$(wait_for_window "設定画面")
}

# Waits for the save failure message, keeps a picture of it and closes it.
expect_refusal() {
    local message
    message=$(wait_for_window "設定の保存")
    import -window root "$ARTIFACTS/$1.png"
    xdotool windowactivate --sync "$message" key Return
    wait_for_window_gone "設定の保存"
}

stop_program() {
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}

echo "== root with a user's HOME, the user's link re-pointed before O K"
# Root keeps to its own home from the password database, so her link is never reached. That home
# is replaced by a folder of the test's, in a mount namespace of the program's own, so that the
# real one is never touched.
APP_DIR="$WORK/app"
mkdir "$APP_DIR"
cp "$BINARY" "$APP_DIR/vorure"
ln -s ../../real.ini "$ALICE_HOME/.config/vorure/vorure.ini"
chown -h "$ALICE:$ALICE" "$ALICE_HOME/.config/vorure/vorure.ini"
real_before=$(file_state "$ALICE_HOME/real.ini")
ROOT_HOME=$(getent passwd 0 | cut -d: -f6)
STAND_IN="$WORK/root-home"
mkdir -m 700 "$STAND_IN"
if unshare --mount --propagation private -- mount --bind "$STAND_IN" "$ROOT_HOME" 2>/dev/null; then
    unshare --mount --propagation private -- sh -c \
        'mount --bind "$0" "$1" && exec env HOME="$2" XDG_CONFIG_HOME="$2/.config" "$3"' \
        "$STAND_IN" "$ROOT_HOME" "$ALICE_HOME" "$APP_DIR/vorure" &
    APP_PID=$!
    STRIP=$(wait_for_window "$STRIP_TITLE")
    open_settings "$STRIP"
    wait_for_line "$STAND_IN/.config/vorure/vorure.ini" "BKCOLOR=-2147483647"
    ln -sfn "$SCRIPTS/vorure.sh" "$ALICE_HOME/.config/vorure/vorure.ini"
    chown -h "$ALICE:$ALICE" "$ALICE_HOME/.config/vorure/vorure.ini"
    click_button "$SETTINGS" Command1
    STRIP=$(wait_for_window "$STRIP_TITLE")
    wait_for_line "$STAND_IN/.config/vorure/vorure.ini" "Bold=True"
    stop_program
    [ ! -e "$SCRIPTS/vorure.sh" ] || fail "root: O K wrote where the re-pointed link leads"
    [ "$(file_state "$ALICE_HOME/real.ini")" = "$real_before" ] \
        || fail "root: the user's file was written"
    [ -z "$(ls -A "$SCRIPTS")" ] || fail "root: left in the scripts folder: $(ls -A "$SCRIPTS")"
    [ -z "$(find "$ALICE_HOME" -user 0 | head -n 1)" ] \
        || fail "root: made in the user's home: $(find "$ALICE_HOME" -user 0 | head -n 3)"
else
    echo "(root's part skipped: no mount namespace here)"
fi

echo "== a user's portable copy in a folder the group may write, swapped for a link before O K"
PORTABLE="$WORK/portable"
mkdir "$PORTABLE"
cp "$BINARY" "$PORTABLE/vorure"
printf '[FONT]\nNAME=Portable\n' >"$PORTABLE/vorure.ini"
chown -R "$ALICE:$SHARE" "$PORTABLE"
chmod 2775 "$PORTABLE"
chmod 664 "$PORTABLE/vorure.ini"
bashrc_before=$(file_state "$ALICE_HOME/.bashrc")
# No session bus for her: the session's is root's.
setpriv --reuid="$ALICE" --regid="$ALICE" --groups="$SHARE" -- \
    env -u DBUS_SESSION_BUS_ADDRESS HOME="$ALICE_HOME" XDG_CONFIG_HOME="$ALICE_HOME/.config" \
    XDG_RUNTIME_DIR="$ALICE_HOME/run" "$PORTABLE/vorure" &
APP_PID=$!
STRIP=$(wait_for_window "$STRIP_TITLE")
open_settings "$STRIP"
# Her own save in the shared folder goes through.
wait_for_line "$PORTABLE/vorure.ini" "BKCOLOR=-2147483647"
# Another member of the group swaps the file for a link to her ~/.bashrc.
rm "$PORTABLE/vorure.ini"
ln -s "$ALICE_HOME/.bashrc" "$PORTABLE/vorure.ini"
chown -h "$BOB:$SHARE" "$PORTABLE/vorure.ini"
click_button "$SETTINGS" Command1
expect_refusal user-ok
stop_program
[ "$(file_state "$ALICE_HOME/.bashrc")" = "$bashrc_before" ] || fail "user: O K wrote into ~/.bashrc"
[ -L "$PORTABLE/vorure.ini" ] || fail "user: the link was replaced"
leftovers=$(find "$PORTABLE" -name '.*' ! -name . | head -n 5)
[ -z "$leftovers" ] || fail "user: left behind: $leftovers"

echo "link race end-to-end: nothing written where the links led"
