#!/usr/bin/env bash
# The strip on a Wayland desktop, measured: sway run headless at 1920x1080, the program given what
# a session gives it. For each way the program runs there (as a native layer surface where the
# build has that path, and on XWayland), the strip is watched idle: the voluntary context switches
# of all its threads (its wake-ups) and the processor time of the strip, sway and XWayland. Where
# the build has the native path, its start is timed against the floor program run natively too:
# from just before exec to the first frame the client commits to its surface (a buffer attached,
# then the commit), read from the client's own Wayland log (WAYLAND_DEBUG) with the time of exec.
# sway refuses to run as root: run as root, the measuring runs as the user nobody.
# Prints KEY=VALUE lines to RESULTS_DIR/wayland.txt and what it does on stdout; exits 77, saying
# why, where sway cannot run here.
# Usage: swaybench.sh PATH_TO_VORURE PATH_TO_FLOOR RESULTS_DIR RUNS IDLE_SECONDS
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: $0 PATH_TO_VORURE PATH_TO_FLOOR RESULTS_DIR RUNS IDLE_SECONDS" >&2
    exit 64
fi
BINARY=$1
FLOOR=$2
RESULTS=$3
RUNS=$4
IDLE_SECONDS=$5

skip() {
    echo "SKIP: $*"
    exit 77
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in sway swaymsg Xwayland xdotool; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

if [ "$(id -u)" -eq 0 ] && [ -z "${VORURE_SWAYBENCH_UNPRIVILEGED:-}" ]; then
    command -v setpriv >/dev/null 2>&1 && id nobody >/dev/null 2>&1 \
        || skip "sway does not run as root, and setpriv or the user nobody is missing"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$BINARY" "$work/vorure"
    # The settings the program reads, beside it as beside the original.
    [ ! -f "$(dirname "$BINARY")/vorure.ini" ] || cp "$(dirname "$BINARY")/vorure.ini" "$work/"
    cp "$FLOOR" "$work/floor"
    cp "${BASH_SOURCE[0]}" "$work/swaybench.sh"
    mkdir -p "$RESULTS"
    chown -R nobody "$work"
    status=0
    setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups -- \
        env VORURE_SWAYBENCH_UNPRIVILEGED=1 bash "$work/swaybench.sh" "$work/vorure" \
        "$work/floor" "$work/results" "$RUNS" "$IDLE_SECONDS" || status=$?
    cp -r "$work/results/." "$RESULTS/" 2>/dev/null || true
    exit "$status"
fi

WORK=$(mktemp -d)
mkdir -p "$RESULTS" "$WORK/home"
OUT=$RESULTS/wayland.txt
: >"$OUT"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" LANG=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SWAYSOCK I3SOCK
# No session bus of the desktop the bench is started from.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus"
STRIP_TITLE=和暦の日付
LINE=$("$BINARY" --print)

SWAY_PID=
APP_PID=
stop_all() {
    [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
    [ -z "$SWAY_PID" ] || kill "$SWAY_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap stop_all EXIT

record() { echo "$1=$2" | tee -a "$OUT"; }

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Voluntary context switches of every thread of the process: each is a wake-up after a wait.
wakeups() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'
}

start_sway() { # xwayland: enable|disable
    export XDG_RUNTIME_DIR="$WORK/run-$1"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # The floor, an ordinary window there, floats at its own size as the strip's line does.
    cat >"$WORK/sway.config" <<CONFIG
xwayland $1
output HEADLESS-1 resolution 1920x1080 position 0 0 scale 1
default_border none
for_window [title="$STRIP_TITLE"] floating enable
exec printenv DISPLAY >"$WORK/display-$1"
CONFIG
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$WORK/sway.config" >"$WORK/sway-$1.log" 2>&1 &
    SWAY_PID=$!
    for _ in $(seq 100); do
        compgen -G "$XDG_RUNTIME_DIR/wayland-?" >/dev/null && break
        kill -0 "$SWAY_PID" 2>/dev/null || skip "sway could not start: $(tail -n 3 "$WORK/sway-$1.log")"
        sleep 0.1
    done
    WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-?" | head -n 1)")
    export WAYLAND_DISPLAY
    if [ "$1" = enable ]; then
        for _ in $(seq 100); do
            [ -s "$WORK/display-$1" ] && break
            sleep 0.1
        done
        [ -s "$WORK/display-$1" ] || skip "sway started no XWayland"
        DISPLAY=$(cat "$WORK/display-$1")
        export DISPLAY
    fi
}

stop_sway() {
    kill "$SWAY_PID" 2>/dev/null || true
    wait "$SWAY_PID" 2>/dev/null || true
    SWAY_PID=
    unset DISPLAY WAYLAND_DISPLAY
}

# Microseconds from just before exec to the client's first frame: the first commit of a surface
# that was given a buffer. The Wayland log stamps each message with the wall clock's microseconds
# modulo 2^32, in milliseconds with three decimals.
first_frame_us() { # command...
    local log="$WORK/wayland-debug.log" started pid
    # exec keeps the process, so the time is taken in the process that becomes the program.
    bash -c 'echo "${EPOCHREALTIME/./}" >"$1"; shift; exec env WAYLAND_DEBUG=client "$@" 2>"$0"' \
        "$log" "$WORK/started" "$@" &
    pid=$!
    for _ in $(seq 100); do
        grep -qE 'wl_surface[@#][0-9]+\.commit\(\)' "$log" 2>/dev/null \
            && awk -v started="$(cat "$WORK/started")" '
                match($0, /^\[ *[0-9]+\.[0-9]+\]/) {
                    stamp = substr($0, RSTART + 1, RLENGTH - 2); gsub(/ /, "", stamp)
                    split(stamp, part, "."); us = part[1] * 1000 + part[2]
                }
                /-> wl_surface[@#][0-9]+\.attach\(wl_buffer[@#]/ {
                    match($0, /wl_surface[@#][0-9]+/); given[substr($0, RSTART + 11, RLENGTH - 11)] = 1
                }
                /-> wl_surface[@#][0-9]+\.commit\(\)/ {
                    match($0, /wl_surface[@#][0-9]+/)
                    if (substr($0, RSTART + 11, RLENGTH - 11) in given) {
                        wrap = 4294967296; start = started % wrap
                        printf "%d\n", (us - start + wrap) % wrap; found = 1; exit
                    }
                }
                END { exit !found }' "$log" && break
        sleep 0.05
    done
    sleep 0.3
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The strip watched idle; the program runs as the session leaves it to choose, or on XWayland.
watch_idle() { # name [environment...]
    local name=$1 xwayland_pid="" strip wake ticks sway_ticks xwayland_ticks
    shift
    env "$@" "$BINARY" &
    APP_PID=$!
    sleep 3 # mapped, placed and past the compositor's first configures
    kill -0 "$APP_PID" 2>/dev/null || fail "the strip ended ($name)"
    [ -z "${DISPLAY:-}" ] || xwayland_pid=$(pgrep -u "$(id -u)" -x Xwayland | head -n 1)
    wake=$(wakeups "$APP_PID") ticks=$(cpu_ticks "$APP_PID") sway_ticks=$(cpu_ticks "$SWAY_PID")
    [ -z "$xwayland_pid" ] || xwayland_ticks=$(cpu_ticks "$xwayland_pid")
    sleep "$IDLE_SECONDS"
    record "${name}_wakeups" $(($(wakeups "$APP_PID") - wake))
    record "${name}_strip_ticks" $(($(cpu_ticks "$APP_PID") - ticks))
    record "${name}_sway_ticks" $(($(cpu_ticks "$SWAY_PID") - sway_ticks))
    [ -z "$xwayland_pid" ] \
        || record "${name}_xwayland_ticks" $(($(cpu_ticks "$xwayland_pid") - xwayland_ticks))
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}

record idle_seconds "$IDLE_SECONDS"
record sway_version "$(sway --version | awk '{print $NF}')"
if ldd "$BINARY" | grep -q 'libLayerShellQtInterface'; then
    compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null \
        || skip "Qt's Wayland platform plugin (qt6-wayland) is not installed"
    echo "== native: start-up against the floor run natively, $RUNS runs each, interleaved"
    start_sway disable
    first_frame_us "$BINARY" >/dev/null # warm-up
    first_frame_us env QT_QPA_PLATFORM=wayland "$FLOOR" "$LINE" >/dev/null
    : >"$WORK/program.us"
    : >"$WORK/floor.us"
    for run in $(seq "$RUNS"); do
        first_frame_us "$BINARY" >>"$WORK/program.us"
        first_frame_us env QT_QPA_PLATFORM=wayland "$FLOOR" "$LINE" >>"$WORK/floor.us"
        echo "  run $run: program $(tail -n1 "$WORK/program.us") us, floor $(tail -n1 "$WORK/floor.us") us"
    done
    [ "$(wc -l <"$WORK/program.us")" -eq "$RUNS" ] && [ "$(wc -l <"$WORK/floor.us")" -eq "$RUNS" ] \
        || fail "a start drew no frame"
    record native_startup_us "$(median <"$WORK/program.us")"
    record native_startup_min_us "$(sort -n "$WORK/program.us" | head -n1)"
    record native_startup_max_us "$(sort -n "$WORK/program.us" | tail -n1)"
    record floor_startup_us "$(median <"$WORK/floor.us")"
    record floor_startup_min_us "$(sort -n "$WORK/floor.us" | head -n1)"
    record floor_startup_max_us "$(sort -n "$WORK/floor.us" | tail -n1)"
    echo "== native: the strip idle for $IDLE_SECONDS s"
    watch_idle native
    stop_sway
    record native built
else
    record native "not built"
fi

echo "== XWayland: the strip idle for $IDLE_SECONDS s"
start_sway enable
watch_idle xwayland QT_QPA_PLATFORM=xcb
stop_sway
echo "sway bench: done"
