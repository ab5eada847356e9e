#!/usr/bin/env bash
# The program as a native Wayland client of a compositor with layer-shell, run headless at
# 1920x1080 without XWayland, the program given only the WAYLAND_DISPLAY a session gives it: the
# strip must be a layer surface in the bottom-right corner, its bottom 400 twips (27 logical
# pixels at 96 DPI) above the output's bottom edge, at output scales 1, 1.5 and 2, not a window
# of the window list, and idle; a double-click opens the settings window in the same corner, its
# font dialog is an ordinary window, O K brings the strip back, and the settings window takes the
# keyboard as it opens. Under sway also: the strip follows to another output when its own goes,
# and stands above a bar that reserves space. Runs
# under sway, and under labwc where it is installed. Screenshots
# go to the artifacts folder. The compositors refuse to run as root: run as root, the test runs
# as the user nobody.
# Exits 77 (skipped), saying why, where the build has no layer-shell path or sway is missing.
# Usage: layershell.sh PATH_TO_VORURE ARTIFACTS_DIR native PATH_TO_VIRTUALPOINTER [IDLE_SECONDS]
#        layershell.sh PATH_TO_VORURE ARTIFACTS_DIR none
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 PATH_TO_VORURE ARTIFACTS_DIR native|none [PATH_TO_VIRTUALPOINTER [IDLE_SECONDS]]" >&2
    exit 64
fi
BINARY=$1
ARTIFACTS=$2
BUILD_PATH=$3
POINTER_HELPER=${4:-}
IDLE_SECONDS=${5:-5}

skip() {
    echo "SKIP: $*"
    exit 77
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ "$BUILD_PATH" = native ] \
    || skip "this build has no native Wayland path (LayerShellQt 6 was not found at build time)"
[ -x "$POINTER_HELPER" ] || fail "no virtual pointer helper at '$POINTER_HELPER'"
for tool in sway swaymsg grim jq convert wtype; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null \
    || skip "Qt's Wayland platform plugin (qt6-wayland) is not installed"

if [ "$(id -u)" -eq 0 ] && [ -z "${VORURE_LAYERSHELL_UNPRIVILEGED:-}" ]; then
    command -v setpriv >/dev/null 2>&1 && id nobody >/dev/null 2>&1 \
        || skip "sway does not run as root, and setpriv or the user nobody is missing"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$BINARY" "$work/vorure"
    cp "$POINTER_HELPER" "$work/virtualpointer"
    cp "${BASH_SOURCE[0]}" "$work/layershell.sh"
    mkdir -p "$ARTIFACTS"
    chown -R nobody "$work"
    status=0
    setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups -- \
        env VORURE_LAYERSHELL_UNPRIVILEGED=1 bash "$work/layershell.sh" "$work/vorure" \
        "$work/artifacts" "$BUILD_PATH" "$work/virtualpointer" "$IDLE_SECONDS" || status=$?
    cp -r "$work/artifacts/." "$ARTIFACTS/" 2>/dev/null || true
    exit "$status"
fi

WORK=$(mktemp -d)
mkdir -p "$ARTIFACTS" "$WORK/home"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" LANG=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SWAYSOCK I3SOCK
# No session bus of the desktop the test is started from.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus"
# The settings beside the program: a background and a text colour found again on the screenshots.
INI="$(dirname "$BINARY")/vorure.ini"
STRIP_COLOR='#FF0000'
SETTINGS_COLOR='#FFC0C0'
BAR_COLOR='#00FF00'
# 400 twips at Wayland's 96 logical DPI.
GAP=27

COMPOSITOR_PID=
APP_PID=
POINTER_PID=
stop_all() {
    [ -z "$POINTER_PID" ] || kill "$POINTER_PID" 2>/dev/null || true
    [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
    [ -z "$COMPOSITOR_PID" ] || kill "$COMPOSITOR_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap stop_all EXIT

cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

# The box "WxH+X+Y" the given colour covers on a screenshot, or nothing.
colour_box() { # screenshot colour
    local box
    box=$(convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%@' info:)
    # Nothing left but black trims to a single pixel outside the picture.
    case $box in *-1-1 | 0x0*) ;; *) echo "$box" ;; esac
}

# Waits until the colour covers a box ending at the output's right edge and $2 pixels above its
# bottom edge (a pixel either way for rounding), and prints that box.
wait_for_corner() { # colour gap-in-pixels name
    local box="" shot="$WORK/shot.png" width height x y w h
    for _ in $(seq 50); do
        grim "$shot"
        box=$(colour_box "$shot" "$1")
        if [ -n "$box" ]; then
            IFS='x+' read -r w h x y <<<"$box"
            read -r width height < <(identify -format '%w %h\n' "$shot")
            if [ $((x + w)) -eq "$width" ] && [ $((height - y - h - $2)) -ge -1 ] \
                && [ $((height - y - h - $2)) -le 1 ]; then
                echo "$box"
                return 0
            fi
        fi
        sleep 0.1
    done
    fail "$3 is not in the corner: its colour covers '${box:-nothing}' on a ${width:-?}x${height:-?} output, expected to end ${2} pixels above the bottom edge"
}

# The compositor, started on a Wayland socket of its own; sets WAYLAND_DISPLAY.
start_compositor() { # name
    export XDG_RUNTIME_DIR="$WORK/run-$1"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    case $1 in
        sway)
            cat >"$WORK/sway.config" <<CONFIG
xwayland disable
output HEADLESS-1 resolution 1920x1080 position 0 0 scale 1
default_border none
bar {
    id bottombar
    position bottom
    mode invisible
    status_command sleep 86400
    colors {
        background $BAR_COLOR
    }
}
CONFIG
            WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
                sway -c "$WORK/sway.config" >"$WORK/$1.log" 2>&1 &
            ;;
        labwc)
            mkdir -p "$WORK/labwc"
            echo '<labwc_config><core><xwaylandPersistence>no</xwaylandPersistence></core></labwc_config>' \
                >"$WORK/labwc/rc.xml"
            WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
                labwc -C "$WORK/labwc" >"$WORK/$1.log" 2>&1 &
            ;;
    esac
    COMPOSITOR_PID=$!
    for _ in $(seq 100); do
        compgen -G "$XDG_RUNTIME_DIR/wayland-?" >/dev/null && break
        kill -0 "$COMPOSITOR_PID" 2>/dev/null \
            || fail "$1 could not start: $(tail -n 3 "$WORK/$1.log")"
        sleep 0.1
    done
    WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-?" | head -n 1)")
    export WAYLAND_DISPLAY
    if [ "$1" = sway ]; then
        SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
        export SWAYSOCK
    else
        wlr-randr --output HEADLESS-1 --custom-mode 1920x1080 --scale 1
    fi
}

stop_compositor() {
    [ -z "$POINTER_PID" ] || kill "$POINTER_PID" 2>/dev/null || true
    [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
    kill "$COMPOSITOR_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    APP_PID= COMPOSITOR_PID= POINTER_PID=
}

set_scale() { # compositor scale
    if [ "$1" = sway ]; then
        swaymsg output HEADLESS-1 scale "$2" >/dev/null
    else
        wlr-randr --output HEADLESS-1 --scale "$2"
    fi
}

# Tells the virtual pointer what to do and waits until the compositor has done it.
pointer() { # command...
    local reply
    echo "$*" >&"${POINTER[1]}"
    read -r -t 10 reply <&"${POINTER[0]}" || fail "the virtual pointer does not answer '$*'"
}

# Clicks at the logical point x y of the 1920x1080 output at scale 1, once or the given number
# of times.
click_at() { # x y [clicks]
    pointer move "$1" "$2" 1920 1080
    pointer wait 100
    for _ in $(seq "${3:-1}"); do
        pointer click
    done
}

run_under() { # compositor
    local compositor=$1 box scale w h x y height1 gap strip_box
    start_compositor "$compositor"
    echo "== $compositor on $WAYLAND_DISPLAY, no X display"
    cat >"$INI" <<'INI'
[FONT]
NAME=IPAGothic
Size=9
Bold=True
Italic=False
BKCOLOR=255
FTCOLOR=16777215
INI
    "$BINARY" >"$WORK/strip-$compositor.log" 2>&1 &
    APP_PID=$!
    box=$(wait_for_corner "$STRIP_COLOR" "$GAP" "the strip")
    echo "the strip at scale 1: $box"
    IFS='x+' read -r w height1 x y <<<"$box"
    if [ "$compositor" = sway ]; then
        # A layer surface is no window: nothing of the program is in sway's tree of windows.
        [ "$(swaymsg -t get_tree | jq '[.. | objects | select(.pid? == '"$APP_PID"')] | length')" \
            -eq 0 ] || fail "the strip is a window of sway's window list"
    fi

    echo "== idle"
    local app_ticks compositor_ticks
    sleep 1
    app_ticks=$(cpu_ticks "$APP_PID") compositor_ticks=$(cpu_ticks "$COMPOSITOR_PID")
    sleep "$IDLE_SECONDS"
    app_ticks=$(($(cpu_ticks "$APP_PID") - app_ticks))
    compositor_ticks=$(($(cpu_ticks "$COMPOSITOR_PID") - compositor_ticks))
    echo "processor time in $IDLE_SECONDS s, in ticks of 1/$(getconf CLK_TCK) s:" \
        "strip $app_ticks, $compositor $compositor_ticks"
    [ "$app_ticks" -le $((IDLE_SECONDS * 2)) ] || fail "the strip is busy: $app_ticks ticks"
    [ "$compositor_ticks" -le $((IDLE_SECONDS * 2)) ] \
        || fail "$compositor is busy: $compositor_ticks ticks"

    for scale in 1 1.5 2; do
        set_scale "$compositor" "$scale"
        gap=$(awk -v g="$GAP" -v s="$scale" 'BEGIN { printf "%d", g * s + 0.5 }')
        box=$(wait_for_corner "$STRIP_COLOR" "$gap" "the strip at scale $scale")
        grim "$ARTIFACTS/layershell-$compositor-scale$scale.png"
        echo "the strip at scale $scale: $box"
        IFS='x+' read -r w h x y <<<"$box"
        # Drawn at the output's scale, not scaled up from a drawing at scale 1.
        expected=$(awk -v h="$height1" -v s="$scale" 'BEGIN { printf "%d", h * s + 0.5 }')
        [ $((h - expected)) -ge -2 ] && [ $((h - expected)) -le 2 ] \
            || fail "at scale $scale the strip is $h pixels high, expected about $expected"
    done
    set_scale "$compositor" 1
    strip_box=$(wait_for_corner "$STRIP_COLOR" "$GAP" "the strip back at scale 1")

    echo "== a double-click opens the settings window in the same corner"
    coproc POINTER { "$POINTER_HELPER"; }
    POINTER_PID=$!
    IFS='x+' read -r w h x y <<<"$strip_box"
    click_at $((x + w / 2)) $((y + h / 2)) 2
    box=$(wait_for_corner "$SETTINGS_COLOR" "$GAP" "the settings window")
    echo "the settings window: $box"
    grim "$ARTIFACTS/layershell-$compositor-settings.png"

    if [ "$compositor" = sway ]; then
        echo "== the font dialog is an ordinary window"
        IFS='x+' read -r w h x y <<<"$box"
        # フォントの変更: 240, 960 twips from the window's top-left corner, 1455 x 375 twips.
        click_at $((x + 64)) $((y + 76))
        local dialog=""
        for _ in $(seq 50); do
            dialog=$(swaymsg -t get_tree | jq -c --argjson pid "$APP_PID" \
                '[.. | objects | select(.pid? == $pid)] | first // empty')
            [ -n "$dialog" ] && break
            sleep 0.1
        done
        [ -n "$dialog" ] || fail "no font dialog among sway's windows"
        echo "the font dialog in sway: $(jq -c '{name, app_id, type, rect}' <<<"$dialog")"
        grim "$ARTIFACTS/layershell-$compositor-fontdialog.png"
        swaymsg "[pid=$APP_PID] kill" >/dev/null
        for _ in $(seq 50); do
            [ "$(swaymsg -t get_tree | jq --argjson pid "$APP_PID" \
                '[.. | objects | select(.pid? == $pid)] | length')" -eq 0 ] && break
            sleep 0.1
        done
        wait_for_corner "$SETTINGS_COLOR" "$GAP" "the settings window after the dialog" \
            >/dev/null
    fi

    echo "== O K brings the strip back"
    IFS='x+' read -r w h x y <<<"$box"
    # O K: 240, 1440 twips from the window's top-left corner, 2175 x 375 twips.
    click_at $((x + 88)) $((y + 108))
    wait_for_corner "$STRIP_COLOR" "$GAP" "the strip after O K" >/dev/null
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

    echo "== the settings window takes the keyboard as it opens: Tab, Return is O K"
    IFS='x+' read -r w h x y <<<"$strip_box"
    click_at $((x + w / 2)) $((y + h / 2)) 2
    wait_for_corner "$SETTINGS_COLOR" "$GAP" "the settings window again" >/dev/null
    # The first key of a new virtual keyboard can come before its keymap and be lost: F13, which
    # nothing answers, goes first. The focus starts on フォントの変更; Tab moves it to O K.
    wtype -k F13 -s 300 -k Tab -s 200 -k Return
    wait_for_corner "$STRIP_COLOR" "$GAP" "the strip after O K from the keyboard" >/dev/null

    if [ "$compositor" = sway ]; then
        echo "== its output unplugged, the strip goes to the corner of the one left"
        swaymsg create_output >/dev/null
        swaymsg output HEADLESS-2 resolution 1280x720 position 1920 0 >/dev/null
        swaymsg output HEADLESS-1 disable >/dev/null
        box=$(wait_for_corner "$STRIP_COLOR" "$GAP" "the strip on the output left")
        echo "the strip on a 1280x720 output: $box"
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended with its output"

        echo "== above a bar that reserves space"
        swaymsg bar bottombar mode dock >/dev/null
        local bar=""
        for _ in $(seq 50); do
            grim "$WORK/bar.png"
            bar=$(colour_box "$WORK/bar.png" "$BAR_COLOR")
            [ -n "$bar" ] && break
            sleep 0.1
        done
        [ -n "$bar" ] || fail "swaybar shows no bar"
        IFS='x+' read -r w h x y <<<"$bar"
        echo "the bar: $bar"
        box=$(wait_for_corner "$STRIP_COLOR" $((h + GAP)) "the strip above the bar")
        echo "the strip above the bar: $box"
        grim "$ARTIFACTS/layershell-$compositor-bar.png"
    fi
    stop_compositor
    cp "$WORK/$compositor.log" "$WORK/strip-$compositor.log" "$ARTIFACTS/" 2>/dev/null || true
}

run_under sway
if command -v labwc >/dev/null 2>&1 && command -v wlr-randr >/dev/null 2>&1; then
    run_under labwc
else
    echo "labwc or wlr-randr is not installed: only sway was tried"
fi
echo "layer-shell end-to-end: all checks passed; screenshots layershell-*.png"
