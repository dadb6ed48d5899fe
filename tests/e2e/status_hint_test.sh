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

# Whether the status bar now differs from the empty one in some pixels, or in
# none: status_bar_differs yes|no.
status_bar_differs() {
    status_bar "$WORK/now.png"
    DIFFERING=$(pixels_differing "$WORK/empty.png" "$WORK/now.png")
    if [ "$1" = yes ]; then [ "$DIFFERING" != 0 ]; else [ "$DIFFERING" = 0 ]; fi
}

keys alt+f
wait_popups 1 "the File menu to open"
keys Down Escape
wait_popups 0 "the File menu to close"
keys Escape
xdotool mousemove $((X + 20)) $((Y + 8))  # on the title of the File menu
poll 10 status_bar_differs yes || fail "no hint for the menu title"

xdotool mousemove $((X + 19)) $((Y + 48))  # on the Open button
poll 10 status_bar_differs no || fail "the title's hint stays over the Open button ($DIFFERING pixels)"
echo "PASS"
