#!/usr/bin/env bash
# The strip and the settings window in their corner on desktops as users have them: a bottom
# panel that reserves more than the corner's gap, a screen that changes size under them, a date
# whose text grows at midnight, a screen scaled twice, no window manager at all, a window
# manager that centres every window it is asked to move (as sway does with floating windows), and
# one that resizes a window to new size hints only after the program has moved it (as KWin does).
set -euo pipefail
BINARY=$1
ARTIFACTS=$2
BOTTOMPANEL=$3
LIBFAKETIME=${4:-}
COUNTINGWM=${5:-}
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_x_session
APP_DIR="$WORK/app"
mkdir -p "$APP_DIR"
cp "$BINARY" "$APP_DIR/vorure"
CORNER_BOTTOM=$((SCREEN_HEIGHT - CORNER_GAP))

start_strip() {
    env "$@" "$APP_DIR/vorure" &
    APP_PID=$!
    STRIP=$(wait_for_window "$STRIP_TITLE")
}

stop_program() {
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
    wait_for_window_gone "$STRIP_TITLE"
}

open_settings() {
    xdotool mousemove --window "$STRIP" 5 5 click --repeat 2 --delay 50 1
    SETTINGS=$(wait_for_window "設定画面")
}

echo "== a panel taller than the gap: the strip sits on it, and goes back when it goes"
start_strip
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
"$BOTTOMPANEL" 40 &
PANEL_PID=$!
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - 40))
screenshot placement-panel
open_settings
wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - 40))
xdotool key --window "$SETTINGS" Escape # the settings window has no use for it: nothing happens
click_button "$SETTINGS" Command1
STRIP=$(wait_for_window "$STRIP_TITLE")
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - 40))
kill "$PANEL_PID"
wait "$PANEL_PID" 2>/dev/null || true
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"

echo "== the screen changes size under both windows"
xrandr --newmode 1024x768 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
xrandr --addmode screen 1024x768
xrandr --output screen --mode 1024x768
wait_for_outer_corner "$STRIP" 1024 $((768 - CORNER_GAP))
screenshot placement-smaller-screen
open_settings
wait_for_outer_corner "$SETTINGS" 1024 $((768 - CORNER_GAP))
xrandr --output screen --mode "${SCREEN_WIDTH}x${SCREEN_HEIGHT}"
wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
click_button "$SETTINGS" Command1
STRIP=$(wait_for_window "$STRIP_TITLE")
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
stop_program

if [ -n "$LIBFAKETIME" ]; then
    echo "== the era year gains a digit at midnight: the strip grows to its text, in its corner"
    # A sanitizer build's runtime must otherwise come first of the preloaded libraries.
    # Far enough from midnight that a slow start (a sanitizer build on a busy machine) still
    # measures the old year's width first.
    start_strip LD_PRELOAD="$LIBFAKETIME" FAKETIME="@2027-12-31 23:59:35" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    client_geometry "$STRIP"
    width_before=$WIDTH
    for _ in $(seq 450); do
        client_geometry "$STRIP"
        [ "$WIDTH" -gt "$width_before" ] && break
        sleep 0.1
    done
    [ "$WIDTH" -gt "$width_before" ] || fail "the strip kept its width $WIDTH past midnight"
    wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    screenshot placement-new-year
    stop_program
fi

echo "== twice the resolution: both windows exactly in the corner, in device pixels"
echo "Xft.dpi: 192" | xrdb -nocpp -merge
start_strip
gap=53 # 400 twips at 192 DPI
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - gap))
open_settings
wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - gap))
client_geometry "$SETTINGS"
[ "$WIDTH" -eq 702 ] && [ "$HEIGHT" -eq 256 ] || fail "scaled settings window is ${WIDTH}x$HEIGHT"
screenshot placement-scaled
click_button "$SETTINGS" Command1 2
STRIP=$(wait_for_window "$STRIP_TITLE")
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - gap))
stop_program
xrdb -nocpp -remove

echo "== the resolution doubles and goes back while the strip shows: its size follows, in the corner"
# As a desktop's display settings do it: the settings daemon gives X clients a new Xft/DPI in
# XSETTINGS and in the resources. Qt would keep a shown window's size in device pixels and show
# what is larger cut off.
set_dpi() {
    printf 'Xft/DPI %d\n' $(($1 * 1024)) >"$WORK/xsettingsd.conf"
    echo "Xft.dpi: $1" | xrdb -nocpp -merge
    [ -z "${XSETTINGS_PID:-}" ] || kill -HUP "$XSETTINGS_PID"
}
# Waits up to 10 s for the window titled $1 to be $2 x $3; sets WINDOW to it.
wait_for_client_size() {
    for _ in $(seq 100); do
        WINDOW=$(wait_for_window "$1")
        client_geometry "$WINDOW"
        [ "$WIDTH" -eq "$2" ] && [ "$HEIGHT" -eq "$3" ] && return 0
        sleep 0.1
    done
    fail "the window '$1' stays ${WIDTH}x$HEIGHT, not $2x$3"
}
# The settings daemon, at 96 DPI.
start_xsettings() {
    XSETTINGS_PID=
    set_dpi 96
    start_xsettingsd
}
stop_xsettings() {
    kill "$XSETTINGS_PID"
    wait "$XSETTINGS_PID" 2>/dev/null || true
    XSETTINGS_PID=
    xrdb -nocpp -remove
}
start_xsettings
start_strip
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
client_geometry "$STRIP"
width_at_96=$WIDTH
height_at_96=$HEIGHT
for step in 192:53 96:$CORNER_GAP; do # DPI:the gap of 400 twips
    dpi=${step%:*}
    gap=${step#*:}
    set_dpi "$dpi"
    wait_for_client_size "$STRIP_TITLE" $((width_at_96 * dpi / 96)) $((height_at_96 * dpi / 96))
    STRIP=$WINDOW
    wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - gap))
    [ "$dpi" -eq 96 ] || screenshot placement-rescaled-live
done

echo "== the same while the settings window shows, and once its font dialog closes"
open_settings
wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
set_dpi 192
wait_for_client_size "設定画面" 702 256
SETTINGS=$WINDOW
wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - 53))
screenshot placement-settings-rescaled-live
click_button "$SETTINGS" Command2 2
dialog=$(wait_for_window "フォント")
set_dpi 96
sleep 1 # what the settings window does under its dialog, given the time to do it
[ "$(wait_for_window "フォント")" = "$dialog" ] || fail "the font dialog did not stay open"
# Typed, not sent to the dialog: xdotool sends the key's release to the window it was given once
# that window no longer has the focus, and this one is gone by then (an X error, and a key held
# down for good).
wait_for_focus "$dialog"
xdotool key Escape
wait_for_window_gone "フォント"
wait_for_client_size "設定画面" 351 128
SETTINGS=$WINDOW
wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
# The keyboard is where it was: Tab goes from the font button to O K, which brings the strip.
wait_for_focus "$SETTINGS"
xdotool key Tab Return
STRIP=$(wait_for_window "$STRIP_TITLE")
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
stop_program
stop_xsettings

echo "== no window manager: after O K the keyboard focus goes back where it was"
kill "$WM_PID"
wait "$WM_PID" 2>/dev/null || true
WM_PID=
xev -geometry 200x100+10+10 -name typing >/dev/null 2>&1 &
TYPING_PID=$!
typing=$(wait_for_window typing)
xdotool windowfocus "$typing"
start_strip
wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
open_settings
wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
xdotool windowfocus "$SETTINGS" # as a click into it does
[ "$(xdotool getwindowfocus)" = "$SETTINGS" ] || fail "the settings window did not take the focus"
click_button "$SETTINGS" Command1
STRIP=$(wait_for_window "$STRIP_TITLE")
for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus)" = "$typing" ] && break
    sleep 0.1
done
[ "$(xdotool getwindowfocus)" = "$typing" ] \
    || fail "the focus went to $(xdotool getwindowfocus), not back to $typing"
kill "$TYPING_PID"
stop_program

# The processor time a process has had, in clock ticks.
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

requests() {
    grep -c '^configure request' "$1" || true
}

start_counting_wm() { # policy
    "$COUNTINGWM" "$1" >"$WORK/$1.log" 2>&1 &
    WM_PID=$!
    # It has nothing to announce itself by: a window created now is the first it is asked about.
    sleep 0.5
    kill -0 "$WM_PID" || fail "countingwm $1 did not start: $(cat "$WORK/$1.log")"
}

stop_wm() {
    kill "$WM_PID"
    wait "$WM_PID" 2>/dev/null || true
    WM_PID=
}

if [ -n "$COUNTINGWM" ]; then
    echo "== a window manager that puts every window back in the centre: no fight, the strip idle"
    start_counting_wm centre
    start_strip
    # Given the time to fight, were it to: a loop would move it thousands of times a second.
    sleep 1
    settled=$(requests "$WORK/centre.log")
    ticks=$(cpu_ticks "$APP_PID")
    sleep 3
    echo "moves asked for at start: $settled; in the next 3 s: $(($(requests "$WORK/centre.log") - settled)), $(($(cpu_ticks "$APP_PID") - ticks)) ticks of processor time"
    [ "$settled" -le 2 ] || fail "the strip asked $settled times to move at start"
    [ "$(requests "$WORK/centre.log")" -eq "$settled" ] || fail "the strip goes on moving"
    [ $(($(cpu_ticks "$APP_PID") - ticks)) -le 5 ] || fail "the strip is busy while idle"
    open_settings
    sleep 1
    settled=$(requests "$WORK/centre.log")
    sleep 2
    [ "$(requests "$WORK/centre.log")" -eq "$settled" ] || fail "the settings window goes on moving"
    click_button "$SETTINGS" Command1
    STRIP=$(wait_for_window "$STRIP_TITLE")
    sleep 1
    settled=$(requests "$WORK/centre.log")
    sleep 2
    [ "$(requests "$WORK/centre.log")" -eq "$settled" ] || fail "the strip goes on moving after O K"
    stop_program
    stop_wm

    echo "== the screen changes size: each window moves once, at once"
    start_counting_wm grant
    start_strip
    wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    sleep 0.5
    before=$(requests "$WORK/grant.log")
    xrandr --output screen --mode 1024x768
    wait_for_outer_corner "$STRIP" 1024 $((768 - CORNER_GAP))
    sleep 1
    moves=$(($(requests "$WORK/grant.log") - before))
    echo "the strip moved $moves times for a new screen size"
    [ "$moves" -eq 1 ] || fail "the strip moved $moves times for one new screen size"
    open_settings
    wait_for_outer_corner "$SETTINGS" 1024 $((768 - CORNER_GAP))
    sleep 0.5
    before=$(requests "$WORK/grant.log")
    xrandr --output screen --mode "${SCREEN_WIDTH}x${SCREEN_HEIGHT}"
    wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    sleep 1
    moves=$(($(requests "$WORK/grant.log") - before))
    echo "the settings window moved $moves times for a new screen size"
    [ "$moves" -eq 1 ] || fail "the settings window moved $moves times for one new screen size"
    click_button "$SETTINGS" Command1
    STRIP=$(wait_for_window "$STRIP_TITLE")
    wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    stop_program
    stop_wm

    # The id of the window titled $1 once it is another than $2, waiting up to 10 s for it.
    wait_for_new_window() {
        local window
        for _ in $(seq 100); do
            window=$(wait_for_window "$1")
            [ "$window" != "$2" ] && { echo "$window"; return 0; }
            sleep 0.1
        done
        fail "at $dpi DPI the window '$1' got no new window"
    }

    echo "== a window manager that resizes a window to its new size hints after the program has moved"
    echo "   it (KWin with XWayland): the settings window in its corner under its font dialog, and after"
    start_counting_wm hints
    start_xsettings
    start_strip
    wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    open_settings
    wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    click_button "$SETTINGS" Command2
    dialog=$(wait_for_window "フォント")
    # Back at 96 the scale is the one the window was made at; still, its native window lived
    # through a change of scale, and is made anew once the dialog closes.
    for step in 192:702:256:53 96:351:128:$CORNER_GAP; do # DPI:width:height:the gap
        IFS=: read -r dpi width height gap <<<"$step"
        set_dpi "$dpi"
        wait_for_client_size "設定画面" "$width" "$height"
        [ "$WINDOW" = "$SETTINGS" ] || fail "the settings window was made anew under its dialog"
        wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - gap))
    done
    xdotool windowfocus --sync "$dialog" key Escape
    wait_for_window_gone "フォント"
    SETTINGS=$(wait_for_new_window "設定画面" "$SETTINGS")
    sleep 1 # what the settings window does once its dialog is gone, given the time to do it
    wait_for_client_size "設定画面" 351 128
    SETTINGS=$WINDOW
    wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    click_button "$SETTINGS" Command1
    STRIP=$(wait_for_window "$STRIP_TITLE")
    wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    stop_program
    stop_xsettings
    stop_wm

    # Whether the window $1 was mapped $2 x $3 in the corner with the gap $4: placed before it
    # showed, not moved there once shown.
    mapped_in_corner() {
        local mapped mapped_x mapped_y mapped_width mapped_height corner_y
        mapped=$(sed -n "s/^map $(printf '0x%x' "$1") //p" "$WORK/grant.log")
        echo "at $dpi DPI the new window was mapped at $mapped"
        IFS=', x' read -r mapped_x mapped_y mapped_width mapped_height <<<"$mapped"
        # Qt may round the top edge to a logical pixel until the window shows.
        corner_y=$((SCREEN_HEIGHT - $4 - $3))
        [ "$mapped_width" -eq "$2" ] && [ "$mapped_height" -eq "$3" ] \
            && [ "$mapped_x" -eq $((SCREEN_WIDTH - $2)) ] \
            && [ "$mapped_y" -ge $((corner_y - 1)) ] && [ "$mapped_y" -le "$corner_y" ] \
            || fail "at $dpi DPI the new window was mapped at $mapped, not in the corner at $2x$3"
    }

    echo "== the scale changes under the settings window after the window manager has resized it"
    # As mutter does with Xwayland scaled natively: it keeps a window's size in its own units and
    # resizes it in device pixels before X clients get the new Xft/DPI. The new native window the
    # settings window then gets must be mapped in its corner at its own size, not moved there
    # after mapping.
    start_xsettings
    start_counting_wm grant
    start_strip
    open_settings
    wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" "$CORNER_BOTTOM"
    for step in 192:702:256:53 96:351:128:$CORNER_GAP; do # DPI:size at that DPI:gap
        IFS=: read -r dpi width height gap <<<"$step"
        xdotool windowsize "$SETTINGS" "$width" "$height"
        for _ in $(seq 50); do
            client_geometry "$SETTINGS"
            [ "$WIDTH" -eq "$width" ] && [ "$HEIGHT" -eq "$height" ] && break
            sleep 0.1
        done
        sleep 0.5 # seen by the program at the scale it has
        set_dpi "$dpi"
        SETTINGS=$(wait_for_new_window "設定画面" "$SETTINGS")
        wait_for_outer_corner "$SETTINGS" "$SCREEN_WIDTH" $((SCREEN_HEIGHT - gap))
        mapped_in_corner "$SETTINGS" "$width" "$height" "$gap"
        client_geometry "$SETTINGS"
        [ "$WIDTH" -eq "$width" ] && [ "$HEIGHT" -eq "$height" ] \
            || fail "at $dpi DPI the settings window is ${WIDTH}x$HEIGHT, not ${width}x$height"
    done
    click_button "$SETTINGS" Command1
    STRIP=$(wait_for_window "$STRIP_TITLE")
    wait_for_outer_corner "$STRIP" "$SCREEN_WIDTH" "$CORNER_BOTTOM"

    echo "== the same for the strip: its new window mapped in the corner at its new size"
    client_geometry "$STRIP"
    width_at_96=$WIDTH
    height_at_96=$HEIGHT
    for step in 192:53 96:$CORNER_GAP; do # DPI:the gap
        IFS=: read -r dpi gap <<<"$step"
        set_dpi "$dpi"
        STRIP=$(wait_for_new_window "$STRIP_TITLE" "$STRIP")
        mapped_in_corner "$STRIP" $((width_at_96 * dpi / 96)) $((height_at_96 * dpi / 96)) "$gap"
    done
    stop_program
    stop_wm
    stop_xsettings
fi

echo "placement end-to-end: all checks passed; screenshots in $ARTIFACTS"
