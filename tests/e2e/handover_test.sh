# A second start with a file hands it to the running program, which opens
# it, and still ends with exit code 1; the shortcut keys then work on it:
# Ctrl+Shift+S asks for a name only while a document is open, Ctrl+W closes
# it, Ctrl+Q ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

# A bitmap cut off in its header: opening it shows File > Open's message in
# the error box, which tells that the file reached the running program.
printf 'BM' >"$WORK/picture.bmp"

start_app
set +e
timeout 20 "$APP" "$WORK/picture.bmp" 2>/dev/null
second=$?
set -e
[ "$second" -eq 1 ] || fail "a second start ended with $second, not 1"
wait_error_box_focus
keys Return
wait_window_count '^Pictrim$' 1 || fail "the error box stayed, or the second start showed a window"
xdotool windowfocus --sync "$WID"
keys ctrl+shift+s
dialog_shown() { [ "$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)" -ge 2 ]; }
wait_until "the save dialog Ctrl+Shift+S opens on the handed-over document" 20 dialog_shown
keys Escape
dialog_gone() { ! dialog_shown; }
wait_until "the save dialog to close on Escape" 20 dialog_gone
xdotool windowfocus --sync "$WID"
keys ctrl+w
sleep 1
keys ctrl+shift+s
sleep 2
dialog_shown && fail "Ctrl+Shift+S asked for a name with no document open (Ctrl+W did not close it)"

keys ctrl+q
set +e
wait "$APP_PID"
first=$?
set -e
APP_PID=""
[ "$first" -eq 0 ] || fail "Ctrl+Q ended the program with $first, not 0"
echo "PASS"
