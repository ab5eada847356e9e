#!/usr/bin/env bash
# The date in hand, driven in a real X server under a window manager: the Western date on hover,
# the menu on the right button, copying the date into the clipboard for another program, the
# month calendar beside the strip, the autostart entry and 終了. The clock is set to 2027-01-11
# (成人の日) by libfaketime, so every text is known. Screenshots go to the artifacts folder.
set -euo pipefail
BINARY=$1
ARTIFACTS=${2:-$PWD/e2e-artifacts}
LIBFAKETIME=$3
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_x_session
APP_DIR="$WORK/app"
mkdir -p "$APP_DIR"
cp "$BINARY" "$APP_DIR/vorure"
AUTOSTART="$XDG_CONFIG_HOME/autostart/vorure.desktop"

# Noon of a holiday, and the clock runs on from there.
LD_PRELOAD="$LIBFAKETIME" FAKETIME="@2027-01-11 12:00:00" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$APP_DIR/vorure" &
APP_PID=$!
strip=$(wait_for_window "$STRIP_TITLE")
wait_for_outer_corner "$strip" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - CORNER_GAP))
client_geometry "$strip"
STRIP_X=$X STRIP_Y=$Y STRIP_WIDTH=$WIDTH STRIP_HEIGHT=$HEIGHT

# The visible window of the program of the given window type (TOOLTIP, ...), or nothing.
window_of_type() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$1" \
            && { echo "$window"; return 0; }
    done
    return 0
}

# Opens the menu on the right button and waits for it. The pointer then goes out of the way, so
# that only keys choose the items: a submenu opened by its key comes with its first item chosen.
open_menu() {
    xdotool mousemove --window "$strip" 10 5 click 3
    popup=$(wait_for_window "日付メニュー")
    xdotool mousemove 5 5
    sleep 0.2
}

echo "== hovering shows the Western date; the strip does not take the focus"
xdotool mousemove --window "$strip" 20 5
sleep 0.1
xdotool mousemove --window "$strip" 22 5
tooltip=
for _ in $(seq 50); do
    tooltip=$(window_of_type TOOLTIP)
    [ -n "$tooltip" ] && break
    sleep 0.1
done
[ -n "$tooltip" ] || fail "no tooltip came up over the strip"
[ "$(xdotool getactivewindow 2>/dev/null)" != "$strip" ] || fail "the strip took the focus"
screenshot tooltip
xdotool mousemove 10 10
wait_for_window_gone_id() {
    for _ in $(seq 100); do
        [ -z "$(window_of_type "$1")" ] && return 0
        sleep 0.1
    done
    fail "the $1 window did not go away"
}
wait_for_window_gone_id TOOLTIP

echo "== the right button opens the menu; a copied date stays in the clipboard after it closed"
open_menu
xdotool key c
popup=$(wait_for_window "日付をコピー")
screenshot menu
# The items: the strip's line, 令和9年1月11日, R9.1.11, 2027年1月11日, 2027-01-11.
xdotool key Down Return
wait_for_window_gone "日付メニュー"
sleep 0.3
clipboard=$(timeout 5 xclip -o -selection clipboard) || fail "nothing in the clipboard"
[ "$clipboard" = "令和9年1月11日" ] || fail "the clipboard holds '$clipboard', not the era date"
primary=$(timeout 5 xclip -o -selection primary) || fail "nothing in the primary selection"
[ "$primary" = "令和9年1月11日" ] || fail "the primary selection holds '$primary'"
open_menu
xdotool key c Down Down Down Down Return
wait_for_window_gone "日付メニュー"
sleep 0.3
clipboard=$(timeout 5 xclip -o -selection clipboard)
[ "$clipboard" = "2027-01-11" ] || fail "the clipboard holds '$clipboard', not the ISO date"
open_menu
xdotool key c Return
wait_for_window_gone "日付メニュー"
sleep 0.3
clipboard=$(timeout 5 xclip -o -selection clipboard)
[ "$clipboard" = "令和9年01月11日  月曜日" ] || fail "the clipboard holds '$clipboard', not the strip's line"

echo "== カレンダー opens whole inside the work area, next to the strip, not over it"
open_menu
xdotool key k
calendar=$(wait_for_window "カレンダー")
sleep 0.3
client_geometry "$calendar"
read -r AREA_X AREA_Y AREA_WIDTH AREA_HEIGHT < <(xprop -root _NET_WORKAREA \
    | sed -n 's/.*= //p' | tr -d ',' | cut -d' ' -f1-4)
echo "calendar at $X,$Y size ${WIDTH}x$HEIGHT; work area $AREA_X,$AREA_Y ${AREA_WIDTH}x$AREA_HEIGHT;" \
    "strip at $STRIP_X,$STRIP_Y"
[ "$X" -ge "$AREA_X" ] && [ "$Y" -ge "$AREA_Y" ] \
    && [ $((X + WIDTH)) -le $((AREA_X + AREA_WIDTH)) ] \
    && [ $((Y + HEIGHT)) -le $((AREA_Y + AREA_HEIGHT)) ] || fail "the calendar is not inside the work area"
[ $((Y + HEIGHT)) -eq "$STRIP_Y" ] || fail "the calendar does not sit on the strip"
[ $((X + WIDTH)) -eq $((STRIP_X + STRIP_WIDTH)) ] || fail "the calendar's right edge is not the strip's"
screenshot calendar
xdotool key Next
sleep 0.3
client_geometry "$calendar"
[ $((Y + HEIGHT)) -eq "$STRIP_Y" ] || fail "the next month moved the calendar off the strip"
xdotool key Escape
wait_for_window_gone "カレンダー"
# A click elsewhere closes it too.
open_menu
xdotool key k
popup=$(wait_for_window "カレンダー")
xdotool mousemove 100 100 click 1
wait_for_window_gone "カレンダー"

echo "== ログイン時に起動 writes the autostart entry and removes it again"
[ ! -e "$AUTOSTART" ] || fail "an autostart entry before any was asked for"
open_menu
xdotool key l
for _ in $(seq 50); do [ -e "$AUTOSTART" ] && break; sleep 0.1; done
[ -e "$AUTOSTART" ] || fail "no autostart entry was written"
grep -qxF "Exec=$APP_DIR/vorure" "$AUTOSTART" || fail "the entry starts: $(grep Exec "$AUTOSTART")"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$AUTOSTART" || fail "the autostart entry is not a valid desktop entry"
fi
open_menu
xdotool key l
for _ in $(seq 50); do [ -e "$AUTOSTART" ] || break; sleep 0.1; done
[ ! -e "$AUTOSTART" ] || fail "the autostart entry was not removed"
# The user's own entry stays as it is.
printf '[Desktop Entry]\nType=Application\nExec=vorure --mine\n' >"$AUTOSTART"
open_menu
xdotool key l
sleep 0.5
xdotool key Escape
wait_for_window_gone "日付メニュー"
grep -qxF "Exec=vorure --mine" "$AUTOSTART" || fail "the user's autostart entry was changed"
rm "$AUTOSTART"

echo "== 終了 ends the program"
open_menu
xdotool key x
for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end"
wait "$APP_PID" || fail "the program ended with status $?"
APP_PID=
echo "PASS"
