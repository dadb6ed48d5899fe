# A file that cannot be read shows the error box over the main window; Enter
# closes it and the program goes on with the empty document window.
source "$(dirname "$0")/lib.sh"

printf 'not a bitmap\n' >"$WORK/broken.bmp"
start_app
open_file "$WORK/broken.bmp"

# The box carries the program's title too: two windows are called Pictrim now.
wait_window_count '^Pictrim$' 2 || fail "no error box appeared"
box=$(xdotool search --onlyvisible --name '^Pictrim$' | grep -v "^$WID\$" | head -1)
size=$(xdotool getwindowgeometry "$box" | awk '/Geometry/ {print $2}')
[ "${size%x*}" -lt 600 ] || fail "the second window ($size) is not a message box"

wait_error_box_focus
keys Return
wait_window_count '^Pictrim$' 1 || fail "Enter did not close the error box"
kill -0 "$APP_PID" || fail "the program ended after the error"

# It goes on: the About box still opens (without a window manager the
# focus has to be given back by hand).
xdotool windowfocus --sync "$WID"
menu h a
wait_window '^ﾊﾞｰｼﾞｮﾝ情報$' >/dev/null || fail "the program no longer answers"
echo "PASS"
