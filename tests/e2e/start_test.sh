# Pictrim starts and shows its window; a second start ends at once with
# exit code 1 and shows nothing; File > Exit ends the first with exit code 0.
source "$(dirname "$0")/lib.sh"

start_app
[ "$(count_windows '^Pictrim$')" -eq 1 ] || fail "expected one main window"
geometry=$(xdotool getwindowgeometry "$WID" | awk '/Geometry/ {print $2}')
[ "${geometry%x*}" -ge 400 ] || fail "the main window is only $geometry"

set +e
timeout 20 "$APP"
second=$?
set -e
[ "$second" -eq 1 ] || fail "a second start ended with $second, not 1"
[ "$(count_windows '^Pictrim$')" -eq 1 ] || fail "the second start showed a window"
kill -0 "$APP_PID" || fail "the first instance has gone"

menu f x
set +e
wait "$APP_PID"
first=$?
set -e
APP_PID=""
[ "$first" -eq 0 ] || fail "File > Exit ended the program with $first, not 0"

# The lock goes with the process: a new start works again, even after a kill.
start_app
kill -KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
start_app
echo "PASS"
