# Pictrim starts and shows its window; a second start ends at once with
# exit code 1 and shows nothing; File > Exit ends the first with exit code 0.
# Without a display it says so in one line and ends with exit code 1;
# --help and --version need no display.
source "$(dirname "$0")/lib.sh"

# No display named, and one that no server answers.
for display in "" ":1999"; do
    set +e
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$APP" >"$WORK/out" 2>"$WORK/err"
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "with DISPLAY='$display' the start ended with $status, not 1: $(cat "$WORK/err")"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q '^pictrim: no display could be opened (X11 or Wayland' "$WORK/err" ||
        fail "with DISPLAY='$display' the start said: $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "with DISPLAY='$display' the start printed: $(cat "$WORK/out")"
done
for option in --help --version; do
    env -u DISPLAY -u WAYLAND_DISPLAY "$APP" "$option" >"$WORK/out" 2>"$WORK/err" || fail "$option failed: $(cat "$WORK/err")"
    [ ! -s "$WORK/err" ] || fail "$option said on standard error: $(cat "$WORK/err")"
done
head -1 "$WORK/out" | grep -qx 'pictrim [0-9.]*' || fail "--version printed: $(cat "$WORK/out")"
env -u DISPLAY "$APP" --help | head -1 | grep -q '^Usage: pictrim' || fail "--help printed no usage"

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
