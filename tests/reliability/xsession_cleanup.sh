#!/usr/bin/env bash
# The end-to-end tests' X session must go away whichever way a test ends, also when the program
# under test has crashed before the test fails: otherwise every failed run leaves an X server
# and a window manager running. Starts a session in a child shell, lets the program "crash" and
# the test fail, then checks that nothing of the session is left.
# Usage: xsession_cleanup.sh
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
record=$(mktemp)
trap 'rm -f "$record"' EXIT

status=0
bash -c '
    set -euo pipefail
    source "$1/../e2e/xsession.sh"
    start_x_session
    sleep 0.1 &
    APP_PID=$!
    wait "$APP_PID" # the program is gone before the test gives up
    echo "$XVFB_PID $WM_PID $WORK" >"$2"
    fail "a failing test"
' session "$HERE" "$record" 2>/dev/null || status=$?
[ "$status" -ne 0 ] || { echo "FAIL: the failing session ended with status 0" >&2; exit 1; }
read -r xvfb_pid wm_pid work <"$record" || { echo "FAIL: the session never started" >&2; exit 1; }

left=0
for pid in "$xvfb_pid" "$wm_pid"; do
    # A process that has ended but was not reaped yet is gone as well.
    state=$(ps -o stat= -p "$pid" 2>/dev/null || true)
    if [ -n "$state" ] && [[ $state != Z* ]]; then
        echo "FAIL: $(ps -o comm= -p "$pid") ($pid) is still running" >&2
        kill "$pid" 2>/dev/null || true
        left=1
    fi
done
if [ -e "$work" ]; then
    echo "FAIL: the session's folder $work is still there" >&2
    rm -rf "$work"
    left=1
fi
[ "$left" -eq 0 ] && echo "the X session was taken down after a crash and a failure"
exit "$left"
