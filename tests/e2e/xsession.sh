# A private X server with a real window manager for the end-to-end tests, and small helpers to
# drive and inspect windows in it.
# shellcheck shell=bash

SCREEN_WIDTH=1280
SCREEN_HEIGHT=800
CORNER_GAP=27 # 400 twips at 96 DPI
# The strip's title, which names what it shows wherever a window manager lists it.
STRIP_TITLE=和暦の日付

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A session bus of the session's own, where a desktop keeps it ($XDG_RUNTIME_DIR/bus), so that
# programs under test talk D-Bus as on a desktop (Qt asks it for the desktop portal; without a
# bus Qt 6.8 keeps that question pending for good, which LeakSanitizer reports) and never reach
# the bus of the desktop the tests are started from. Nothing is activated on it: no service of
# this machine starts inside the session. The bus ends with the shell that started it.
start_session_bus() {
    cat >"$WORK/session-bus.conf" <<BUS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS
    # Not a job of this shell, so that stop_x_session's wait does not wait for it; the signal on
    # this shell's exit ends it instead.
    setpriv --pdeathsig TERM -- dbus-daemon --config-file="$WORK/session-bus.conf" --nofork \
        --nopidfile --print-address=3 3>"$WORK/bus-address" >"$WORK/bus.log" 2>&1 &
    disown
    for _ in $(seq 100); do
        [ -s "$WORK/bus-address" ] && break
        sleep 0.1
    done
    [ -s "$WORK/bus-address" ] || fail "the session bus did not start: $(cat "$WORK/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
}

start_x_session() {
    WORK=$(mktemp -d)
    trap stop_x_session EXIT
    # -noreset: a server that resets whenever its last client leaves refuses the window manager
    # now and then when several sessions start at once.
    Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp -noreset \
        3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.1
    done
    [ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(cat "$WORK/display")"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_RUNTIME_DIR="$WORK/run" LANG=C.UTF-8
    mkdir -p "$HOME/.icewm" "$WORK/run" && chmod 700 "$WORK/run"
    start_session_bus
    # Title bars in a face that has Japanese, as a Japanese desktop's would.
    printf '%s\n' 'TitleFontNameXft="IPAPGothic:size=10:bold"' 'MenuFontNameXft="IPAPGothic:size=10"' \
        'NormalTaskBarFontNameXft="IPAPGothic:size=10"' >"$HOME/.icewm/preferences"
    icewm >"$WORK/icewm.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "the window manager did not start"
}

stop_x_session() {
    # Runs as the EXIT trap under set -e: a process already gone (the program crashed) must not
    # end the clean-up half-way and leave the X server and the window manager running.
    # Helpers a test started (a panel, a window to type into) go too, before the server.
    local pid
    for pid in "${APP_PID:-}" $(jobs -p) "${WM_PID:-}" "${XVFB_PID:-}"; do
        [ -z "$pid" ] || [ "$pid" = "${XVFB_PID:-}" ] || kill "$pid" 2>/dev/null || true
    done
    [ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}

# The id of the visible window whose title is exactly $1, waiting up to 10 s for it.
wait_for_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window titled '$1' appeared"
}

# Waits up to 10 s for the window with the id $1 to hold the keyboard focus, so that keys typed
# next reach it.
wait_for_focus() {
    for _ in $(seq 100); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the window $1 did not get the focus"
}

wait_for_window_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window titled '$1' did not go away"
}

# Sets X, Y, WIDTH, HEIGHT to the window's client area on the screen.
client_geometry() {
    local info
    info=$(xwininfo -id "$1")
    X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    WIDTH=$(awk '/Width:/ {print $NF}' <<<"$info")
    HEIGHT=$(awk '/Height:/ {print $NF}' <<<"$info")
}

# Sets FRAME_LEFT, FRAME_RIGHT, FRAME_TOP, FRAME_BOTTOM from the window manager's frame extents.
frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM <<<"${extents:-0,0,0,0}"
}

# Waits until the settings file holds the line $2.
wait_for_line() {
    for _ in $(seq 50); do
        grep -qxF "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "$1 does not hold '$2': $(cat "$1" 2>/dev/null)"
}

click_at() { # window x y
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The settings window's buttons as the window design places them: left, top, width and height in
# twips, 15 to a pixel at 96 DPI.
declare -A BUTTON_TWIPS=(
    [Command2]="240 960 1455 375"   # フォントの変更
    [Command4]="1920 960 1455 375"  # 文字色
    [Command3]="3600 960 1455 375"  # 背景色
    [Command1]="240 1440 2175 375"  # O K
    [Command5]="2880 1440 2175 375" # アプリケーションの終了
)

# Clicks the middle of the button $2 of the settings window $1, drawn at the scale $3 (1 or 2).
click_button() {
    local left top width height scale=${3:-1}
    read -r left top width height <<<"${BUTTON_TWIPS[$2]}"
    click_at "$1" $(((left + width / 2) * scale / 15)) $(((top + height / 2) * scale / 15))
}

# Starts the settings daemon with $WORK/xsettingsd.conf and waits until it owns the XSETTINGS
# selection; XSETTINGS_PID is its process.
start_xsettingsd() {
    xsettingsd -c "$WORK/xsettingsd.conf" >"$WORK/xsettingsd.log" 2>&1 &
    XSETTINGS_PID=$!
    for _ in $(seq 50); do
        grep -q 'Created window' "$WORK/xsettingsd.log" 2>/dev/null && break
        sleep 0.1
    done
    sleep 0.5 # owner of the selection by now
}

screenshot() {
    mkdir -p "$ARTIFACTS"
    import -window root "$ARTIFACTS/$1.png"
}

# Sets OUTER_LEFT, OUTER_TOP, OUTER_RIGHT, OUTER_BOTTOM to the edges of the window's outer frame
# on the screen (right and bottom one past the last pixel): the window manager's frame window
# with its X border, or the window itself when nothing decorates it.
outer_geometry() {
    local window=$1 root parent info border
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    for _ in $(seq 10); do
        parent=$(xwininfo -tree -id "$window" | awk '/Parent window id:/ {print $4}')
        [ "$((parent))" -eq "$((root))" ] && break
        window=$parent
    done
    info=$(xwininfo -id "$window")
    # xwininfo gives the corner outside the border, and the size inside it.
    OUTER_LEFT=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    OUTER_TOP=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    border=$(awk '/Border width/ {print $NF}' <<<"$info")
    OUTER_RIGHT=$((OUTER_LEFT + $(awk '/Width:/ {print $NF}' <<<"$info") + 2 * border))
    OUTER_BOTTOM=$((OUTER_TOP + $(awk '/Height:/ {print $NF}' <<<"$info") + 2 * border))
}

# Waits up to 10 s until the window's outer frame ends at the right edge $2 and the bottom edge
# $3, and fails saying where it is instead.
wait_for_outer_corner() {
    for _ in $(seq 100); do
        outer_geometry "$1"
        [ "$OUTER_RIGHT" -eq "$2" ] && [ "$OUTER_BOTTOM" -eq "$3" ] && return 0
        sleep 0.1
    done
    fail "window $1 ends at $OUTER_RIGHT,$OUTER_BOTTOM instead of $2,$3"
}
