#!/usr/bin/env bash
# The strip's designed colours (the desktop colour under button text) follow the desktop's light
# or dark scheme, read by the program itself since it starts Qt without the desktop's theme: KDE's
# kdeglobals, the GTK theme a settings daemon publishes over XSETTINGS (GNOME's dark style), and
# light where nothing says dark. Screenshots go to the artifacts folder.
set -euo pipefail
BINARY=$1
ARTIFACTS=${2:-$PWD/e2e-artifacts}
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
command -v xsettingsd >/dev/null || fail "xsettingsd is not installed"

start_x_session
APP_DIR="$WORK/app"
mkdir -p "$APP_DIR"
cp "$BINARY" "$APP_DIR/vorure"
LIGHT_DESKTOP='#A6CAF0'
DARK_DESKTOP='#1F3F66'

# The colour most of the window's pixels have, as #RRGGBB.
main_colour() {
    client_geometry "$1"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$WORK/strip.png"
    convert "$WORK/strip.png" -format %c histogram:info:- | sort -rn \
        | sed -n '1s/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}
# The lightest pixel of the window: its text, on a dark background.
lightest() {
    convert "$WORK/strip.png" -colorspace Gray -format '%[fx:int(255*maxima)]' info:
}

# name | XDG_CURRENT_DESKTOP | kdeglobals | XSETTINGS theme ("-": no daemon) | gtk-3.0 settings.ini | background
# The rows come on their own descriptor: the tools in the loop may read standard input.
while IFS='|' read -r -u 3 name desktop kdeglobals theme gtk expected; do
    [ -n "$name" ] || continue
    echo "== $name"
    rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
    [ -z "$kdeglobals" ] || printf '%b' "$kdeglobals" >"$XDG_CONFIG_HOME/kdeglobals"
    [ -z "$gtk" ] || printf '%b' "$gtk" >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
    daemon=
    if [ "$theme" != - ]; then
        printf 'Net/ThemeName "%s"\n' "$theme" >"$WORK/xsettingsd.conf"
        start_xsettingsd
        daemon=$XSETTINGS_PID
    fi
    XDG_CURRENT_DESKTOP=$desktop "$APP_DIR/vorure" &
    APP_PID=$!
    strip=$(wait_for_window "$STRIP_TITLE")
    sleep 0.5 # drawn
    colour=$(main_colour "$strip")
    screenshot "colorscheme-$(tr ' ,' '--' <<<"$name")"
    [ "$colour" = "$expected" ] || fail "$name: the strip is $colour, not $expected"
    if [ "$expected" = "$DARK_DESKTOP" ]; then
        [ "$(lightest)" -gt 200 ] || fail "$name: the text is not light on the dark background"
    fi
    kill "$APP_PID"
    wait "$APP_PID" || true
    APP_PID=
    if [ -n "$daemon" ]; then
        kill "$daemon"
        wait "$daemon" || true
    fi
done 3<<ROWS
no desktop, nothing said|||-||$LIGHT_DESKTOP
KDE, Breeze Dark|KDE|[Colors:Button]\nBackgroundNormal=41,44,48\nForegroundNormal=252,252,252\n[Colors:Window]\nBackgroundNormal=32,35,38\nForegroundNormal=252,252,252\n|-||$DARK_DESKTOP
KDE, Breeze|KDE|[Colors:Window]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,41\n|-||$LIGHT_DESKTOP
GNOME, dark style over XSETTINGS|GNOME||Adwaita-dark||$DARK_DESKTOP
GNOME, light over XSETTINGS, a stale dark settings.ini|GNOME||Adwaita|[Settings]\ngtk-application-prefer-dark-theme=1\n|$LIGHT_DESKTOP
LXQt, no daemon, dark settings.ini|LXQt||-|[Settings]\ngtk-theme-name=Adwaita-dark\n|$DARK_DESKTOP
ROWS
echo "colour schemes: 6 passed, 0 failed"
