# The status bar follows what is under the pointer: after a menu used by the
# keyboard and closed, a menu title's hint shows while the pointer rests on
# the title, and goes when the pointer moves on to the Open button, whose
# hint is empty.
source "$(dirname "$0")/lib.sh"

start_app
eval "$(xdotool getwindowgeometry --shell "$WID")"
# The status bar's strip at the bottom of the window, as a picture.
status_bar() {
    screenshot "$WORK/shot.png"
    convert "$WORK/shot.png" -crop "300x19+$X+$((Y + HEIGHT - 19))" +repage "$1"
}
status_bar "$WORK/empty.png"

keys alt+f Down Escape Escape
xdotool mousemove $((X + 20)) $((Y + 8))  # on the title of the File menu
sleep 0.8
status_bar "$WORK/title.png"
[ "$(pixels_differing "$WORK/empty.png" "$WORK/title.png")" != "0" ] || fail "no hint for the menu title"

xdotool mousemove $((X + 19)) $((Y + 48))  # on the Open button
sleep 0.8
status_bar "$WORK/button.png"
differing=$(pixels_differing "$WORK/empty.png" "$WORK/button.png")
[ "$differing" = "0" ] || fail "the title's hint stays over the Open button ($differing pixels)"
echo "PASS"
