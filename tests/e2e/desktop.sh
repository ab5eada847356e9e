#!/usr/bin/env bash
# Drives the real program in a real X server under a window manager: the strip's place and
# hints, the hand-over to the settings window, the real font and colour dialogs, OK back to the
# strip and the exit button. Screenshots go to the artifacts folder.
set -euo pipefail
BINARY=$1
ARTIFACTS=${2:-$PWD/e2e-artifacts}
WMCLOSE=${3:-wmclose}
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_x_session
APP_DIR="$WORK/app"
mkdir -p "$APP_DIR"
cp "$BINARY" "$APP_DIR/vorure"
INI="$XDG_CONFIG_HOME/vorure/vorure.ini"

echo "== the strip in the designed look, no settings file"
"$APP_DIR/vorure" &
APP_PID=$!
strip=$(wait_for_window "$STRIP_TITLE")
wait_for_outer_corner "$strip" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - CORNER_GAP))
client_geometry "$strip"
echo "strip at $X,$Y size ${WIDTH}x$HEIGHT"
[ $((X + WIDTH)) -eq $SCREEN_WIDTH ] || fail "right edge at $((X + WIDTH))"
[ $((Y + HEIGHT)) -eq $((SCREEN_HEIGHT - CORNER_GAP)) ] || fail "bottom edge at $((Y + HEIGHT))"
frame_extents "$strip"
[ "$FRAME_LEFT$FRAME_RIGHT$FRAME_TOP$FRAME_BOTTOM" = 0000 ] || fail "the strip has a frame"
state=$(xprop -id "$strip" _NET_WM_STATE)
grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" || fail "listed in the taskbar: $state"
grep -q _NET_WM_STATE_SKIP_PAGER <<<"$state" || fail "listed in the pager: $state"
grep -q _NET_WM_STATE_ABOVE <<<"$state" && fail "kept above other windows: $state"
grep -q _NET_WM_STATE_STICKY <<<"$state" || fail "not sticky: $state"
[ "$(xprop -id "$strip" _NET_WM_DESKTOP)" = "_NET_WM_DESKTOP(CARDINAL) = 4294967295" ] \
    || fail "not on every workspace: $(xprop -id "$strip" _NET_WM_DESKTOP)"
xprop -id "$strip" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_UTILITY" \
    || fail "not a utility window: $(xprop -id "$strip" _NET_WM_WINDOW_TYPE)"
# No input hint and no WM_TAKE_FOCUS: a window that takes no keyboard input at all, which is
# what window managers that go by the ICCCM input model leave out of focus and switching.
xprop -id "$strip" WM_HINTS | grep -q "accepts input or input focus: False" \
    || fail "the strip asks for keyboard input: $(xprop -id "$strip" WM_HINTS)"
protocols=$(xprop -id "$strip" WM_PROTOCOLS)
grep -q WM_TAKE_FOCUS <<<"$protocols" && fail "the strip offers to take the focus: $protocols"
grep -q WM_DELETE_WINDOW <<<"$protocols" || fail "the strip cannot be closed: $protocols"
[ ! -e "$INI" ] && [ ! -e "$APP_DIR/vorure.ini" ] || fail "start-up wrote a settings file"
[ "$(xdotool getactivewindow 2>/dev/null)" != "$strip" ] || fail "the strip took the focus"
screenshot strip-designed

echo "== on every workspace"
xdotool set_desktop 1
for _ in $(seq 50); do
    [ "$(xdotool get_desktop)" = 1 ] && break
    sleep 0.1
done
[ "$(xdotool get_desktop)" = 1 ] || fail "the window manager did not switch to workspace 2"
xwininfo -id "$strip" | grep -q "Map State: IsViewable" || fail "the strip is gone on workspace 2"
wait_for_outer_corner "$strip" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - CORNER_GAP))
screenshot strip-workspace-2
xdotool set_desktop 0

echo "== a second start adds no strip and ends saying so (more in instances.sh)"
second_output=$(timeout 10 "$APP_DIR/vorure" 2>&1) || fail "the second start ended with status $?"
grep -qF "already running" <<<"$second_output" || fail "the second start printed: $second_output"
[ "$(xdotool search --onlyvisible --name "^$STRIP_TITLE\$" | wc -l)" -eq 1 ] || fail "two strips are up"
kill -0 "$APP_PID" 2>/dev/null || fail "the first strip ended"
"$APP_DIR/vorure" --print | grep -q '日  .曜日$' || fail "--print does not work beside a strip"

echo "== a single click does nothing, a double-click hands over"
click_at "$strip" 5 5
# Nothing to wait for: a single click must do nothing, so it is given the time to do it. The
# pause also keeps it from counting as the first click of the double-click below.
sleep 0.5
[ ! -e "$INI" ] || fail "a single click wrote the settings file"
xdotool mousemove --window "$strip" 5 5 click --repeat 2 --delay 50 1
settings=$(wait_for_window "設定画面")
wait_for_window_gone "$STRIP_TITLE"
wait_for_line "$INI" "BKCOLOR=-2147483647"
wait_for_line "$INI" "FTCOLOR=-2147483630"
timeout 10 "$APP_DIR/vorure" || fail "a second start beside the settings window failed"
[ "$(xdotool search --onlyvisible --name "^$STRIP_TITLE\$" | wc -l)" -eq 0 ] \
    || fail "a second start brought up a strip beside the settings window"
wait_for_outer_corner "$settings" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - CORNER_GAP))
client_geometry "$settings"
frame_extents "$settings"
echo "settings window at $X,$Y size ${WIDTH}x$HEIGHT frame $FRAME_LEFT,$FRAME_RIGHT,$FRAME_TOP,$FRAME_BOTTOM"
[ "$WIDTH" -eq 351 ] && [ "$HEIGHT" -eq 128 ] || fail "settings window is ${WIDTH}x$HEIGHT"
[ $((X + WIDTH + FRAME_RIGHT)) -eq $SCREEN_WIDTH ] || fail "outer right edge at $((X + WIDTH + FRAME_RIGHT))"
[ $((Y + HEIGHT + FRAME_BOTTOM)) -eq $((SCREEN_HEIGHT - CORNER_GAP)) ] \
    || fail "outer bottom edge at $((Y + HEIGHT + FRAME_BOTTOM))"
screenshot settings-window

echo "== the font dialog, cancelled"
click_button "$settings" Command2
dialog=$(wait_for_window "フォント")
wait_for_focus "$dialog"
sleep 0.5
screenshot font-dialog
xdotool key Escape
wait_for_window_gone "フォント"

echo "== the font dialog, only the size changed by keyboard: the stored face and bold stay"
click_button "$settings" Command2
dialog=$(wait_for_window "フォント")
wait_for_focus "$dialog"
xdotool key alt+s
xdotool type 12
xdotool key Return
wait_for_window_gone "フォント"

echo "== the colour dialog, cancelled: the system colour stays one"
click_button "$settings" Command3
dialog=$(wait_for_window "色を選択")
wait_for_focus "$dialog"
sleep 0.5
screenshot color-dialog
xdotool key Escape
wait_for_window_gone "色を選択"
wait_for_line "$INI" "BKCOLOR=-2147483647"

echo "== the colour dialog, confirmed: the colour shown is written as RGB"
click_button "$settings" Command4
dialog=$(wait_for_window "色を選択")
wait_for_focus "$dialog"
xdotool key Return
wait_for_window_gone "色を選択"
for _ in $(seq 50); do
    grep -qE '^FTCOLOR=[0-9]+$' "$INI" && break
    sleep 0.1
done
grep -qE '^FTCOLOR=[0-9]+$' "$INI" || fail "text colour not written as RGB: $(cat "$INI")"

echo "== O K brings the strip back"
click_button "$settings" Command1
strip=$(wait_for_window "$STRIP_TITLE")
wait_for_window_gone "設定画面"
wait_for_line "$INI" "NAME=ＭＳ Ｐゴシック"
wait_for_line "$INI" "Size=12"
wait_for_line "$INI" "Bold=True"
wait_for_line "$INI" "Italic=False"

echo "== the exit button ends the program with status 0"
xdotool mousemove --window "$strip" 5 5 click --repeat 2 --delay 50 1
settings=$(wait_for_window "設定画面")
wait_for_outer_corner "$settings" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - CORNER_GAP))
click_button "$settings" Command5
for _ in $(seq 50); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "the program is still running after the exit button"
status=0
wait "$APP_PID" || status=$?
APP_PID=
[ "$status" -eq 0 ] || fail "the program ended with status $status"

echo "== a custom font and colours"
cat >"$INI" <<'INI'
[FONT]
NAME=ＭＳ 明朝
Size=20
Bold=False
Italic=False
BKCOLOR=3355443
FTCOLOR=65535
INI
"$APP_DIR/vorure" &
APP_PID=$!
strip=$(wait_for_window "$STRIP_TITLE")
wait_for_outer_corner "$strip" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - CORNER_GAP))
screenshot strip-custom

echo "== closed by the window manager, the settings window ends the program"
xdotool mousemove --window "$strip" 5 5 click --repeat 2 --delay 50 1
settings=$(wait_for_window "設定画面")
wait_for_outer_corner "$settings" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - CORNER_GAP))
"$WMCLOSE" "$settings"
for _ in $(seq 50); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "the program stayed behind without a window"
APP_PID=

echo "desktop end-to-end: all checks passed; screenshots in $ARTIFACTS"
