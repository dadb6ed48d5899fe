# Help > Version opens the About box of 298 x 218 pixels; Enter closes it.
source "$(dirname "$0")/lib.sh"

start_app
menu h a
about=$(wait_window '^ﾊﾞｰｼﾞｮﾝ情報$') || fail "the About box did not appear"
size=$(xdotool getwindowgeometry "$about" | awk '/Geometry/ {print $2}')
[ "$size" = "298x218" ] || fail "the About box is $size, not 298x218"
wait_focus "$about" "the About box"
keys Return
wait_window_gone '^ﾊﾞｰｼﾞｮﾝ情報$'
kill -0 "$APP_PID" || fail "the program ended with the About box"
echo "PASS"
