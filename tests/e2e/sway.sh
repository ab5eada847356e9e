#!/usr/bin/env bash
# The strip on a Wayland desktop as a tiling user has it: sway, run headless at 1920x1080, with
# XWayland, the program given the DISPLAY and WAYLAND_DISPLAY a session gives it. It must leave
# the keyboard focus where it was, say the same things to the window manager as on X11, and be
# idle, as must XWayland and sway: no fight over its place. Screenshots go to the artifacts folder.
# sway refuses to run as root: run as root, the test runs as the user nobody.
# Exits 77 (skipped), saying why, where sway or XWayland is missing or sway cannot start.
# Usage: sway.sh PATH_TO_VORURE ARTIFACTS_DIR [IDLE_SECONDS]
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 PATH_TO_VORURE ARTIFACTS_DIR [IDLE_SECONDS]" >&2
    exit 64
fi
BINARY=$1
ARTIFACTS=$2
IDLE_SECONDS=${3:-10}

skip() {
    echo "SKIP: $*"
    exit 77
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in sway Xwayland swaymsg grim jq xprop xdotool; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

if [ "$(id -u)" -eq 0 ] && [ -z "${VORURE_SWAY_UNPRIVILEGED:-}" ]; then
    command -v setpriv >/dev/null 2>&1 && id nobody >/dev/null 2>&1 \
        || skip "sway does not run as root, and setpriv or the user nobody is missing"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$BINARY" "$work/vorure"
    cp "${BASH_SOURCE[0]}" "$work/sway.sh"
    mkdir -p "$ARTIFACTS"
    chown -R nobody "$work"
    status=0
    setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups -- \
        env VORURE_SWAY_UNPRIVILEGED=1 bash "$work/sway.sh" "$work/vorure" "$work/artifacts" \
        "$IDLE_SECONDS" || status=$?
    cp -r "$work/artifacts/." "$ARTIFACTS/" 2>/dev/null || true
    exit "$status"
fi

WORK=$(mktemp -d)
mkdir -p "$ARTIFACTS" "$WORK/run" "$WORK/home"
chmod 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run" HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
export LANG=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SWAYSOCK I3SOCK
# No session bus of the desktop the test is started from.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/run/no-bus"

PIDS=()
stop_all() {
    local pid
    for pid in "${PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    [ -z "${SWAY_PID:-}" ] || kill "$SWAY_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap stop_all EXIT

# "printenv" rather than a shell variable: sway reads $NAME in its configuration as its own.
cat >"$WORK/config" <<CONFIG
xwayland enable
output HEADLESS-1 resolution 1920x1080 position 0 0
default_border none
exec printenv DISPLAY >$WORK/display
CONFIG
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$WORK/config" >"$WORK/sway.log" 2>&1 &
SWAY_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$SWAY_PID" 2>/dev/null || skip "sway could not start: $(tail -n 3 "$WORK/sway.log")"
    sleep 0.1
done
[ -s "$WORK/display" ] || skip "sway started no XWayland: $(tail -n 3 "$WORK/sway.log")"
DISPLAY=$(cat "$WORK/display")
WAYLAND_DISPLAY=$(basename "$(ls "$WORK"/run/wayland-? | head -n 1)")
SWAYSOCK=$(ls "$WORK"/run/sway-ipc.*.sock | head -n 1)
export DISPLAY WAYLAND_DISPLAY SWAYSOCK
echo "sway $(sway --version | awk '{print $NF}') on $WAYLAND_DISPLAY, XWayland on $DISPLAY"

# The tree's node titled exactly $1, as one line of JSON, or nothing.
node() {
    swaymsg -t get_tree | jq -c --arg name "$1" \
        '[.. | objects | select(.name? == $name and .pid?)] | first // empty'
}

wait_for_node() {
    local found
    for _ in $(seq 100); do
        found=$(node "$1")
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    fail "sway shows no window titled '$1'"
}

cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

echo "== a window to type into holds the focus"
# XWayland starts with its first client.
xev -name typing >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
    [ "$(node typing | jq -r '.focused // empty')" = true ] && break
    sleep 0.1
done
[ "$(node typing | jq -r '.focused // empty')" = true ] || fail "the window to type into has no focus"

echo "== the strip starts as from a session's menu"
# A build with the native Wayland path runs natively under sway, which offers layer-shell
# (tests/e2e/layershell.sh tries that); here it is made to run on XWayland, as it does elsewhere.
xwayland_platform=
ldd "$BINARY" | grep -q libLayerShellQtInterface && xwayland_platform=xcb
env ${xwayland_platform:+QT_QPA_PLATFORM=$xwayland_platform} "$BINARY" >"$WORK/strip.log" 2>&1 &
APP_PID=$!
PIDS+=("$APP_PID")
strip=$(wait_for_node 和暦の日付)
echo "the strip in sway: $(jq -c '{rect, focused, window_properties}' <<<"$strip")"
xid=$(xdotool search --name '^和暦の日付$' | head -n 1)
[ -n "$xid" ] || fail "XWayland shows no window titled 和暦の日付"

echo "== it leaves the focus where it was"
sleep 1
[ "$(node typing | jq -r .focused)" = true ] || fail "the window to type into lost the focus"
[ "$(node 和暦の日付 | jq -r .focused)" = false ] || fail "the strip took the focus"

echo "== it says what it is to the window manager"
# Once the window is mapped, _NET_WM_STATE is the window manager's: XWayland's window manager
# in wlroots writes only the states it knows over it, so the skip and sticky states the strip
# set before it was mapped are not to be seen there any more.
[ "$(xprop -id "$xid" _NET_WM_DESKTOP)" = "_NET_WM_DESKTOP(CARDINAL) = 4294967295" ] \
    || fail "not on every workspace: $(xprop -id "$xid" _NET_WM_DESKTOP)"
xprop -id "$xid" WM_HINTS | grep -q "accepts input or input focus: False" \
    || fail "the strip asks for keyboard input"
xprop -id "$xid" WM_PROTOCOLS | grep -q WM_TAKE_FOCUS && fail "the strip offers to take the focus"
[ "$(jq -r .window_properties.window_type <<<"$strip")" = utility ] \
    || fail "sway does not see a utility window: $(jq -c .window_properties <<<"$strip")"

echo "== idle, as are XWayland and sway"
sleep 2
xwayland_pid=$(pgrep -u "$(id -u)" -x Xwayland | head -n 1)
[ -n "$xwayland_pid" ] || fail "no XWayland process"
place_before=$(node 和暦の日付 | jq -c .rect)
app=$(cpu_ticks "$APP_PID") xwayland=$(cpu_ticks "$xwayland_pid") compositor=$(cpu_ticks "$SWAY_PID")
sleep "$IDLE_SECONDS"
app=$(($(cpu_ticks "$APP_PID") - app))
xwayland=$(($(cpu_ticks "$xwayland_pid") - xwayland))
compositor=$(($(cpu_ticks "$SWAY_PID") - compositor))
echo "processor time in ${IDLE_SECONDS} s, in clock ticks of 1/$(getconf CLK_TCK) s:" \
    "strip $app, XWayland $xwayland, sway $compositor"
echo "idle_seconds=$IDLE_SECONDS strip_ticks=$app xwayland_ticks=$xwayland sway_ticks=$compositor" \
    >"$ARTIFACTS/sway-idle.txt"
# A strip that fights its place keeps all three busy for seconds of every ten.
limit=$((IDLE_SECONDS * 2))
[ "$app" -le "$limit" ] || fail "the strip is busy: $app ticks"
[ "$xwayland" -le "$limit" ] || fail "XWayland is busy: $xwayland ticks"
[ "$compositor" -le "$limit" ] || fail "sway is busy: $compositor ticks"
[ "$(node 和暦の日付 | jq -c .rect)" = "$place_before" ] || fail "the strip still moves"
grim "$ARTIFACTS/sway-strip.png"

echo "== no X display: a message of its own, never Qt's abort"
if compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null; then
    echo "Qt's Wayland platform plugin is installed: the program would run as a Wayland client"
else
    status=0
    output=$(env -u DISPLAY timeout 10 "$BINARY" 2>&1) || status=$?
    echo "without DISPLAY: status $status, \"$output\""
    [ "$status" -ge 1 ] && [ "$status" -lt 128 ] || fail "ended with status $status"
    [ "$(wc -l <<<"$output")" -eq 1 ] && grep -q '^vorure: no X display' <<<"$output" \
        || fail "said: $output"
fi

echo "sway end-to-end: all checks passed; screenshot sway-strip.png"
