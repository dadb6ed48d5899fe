# A restart finds the main window where it was left, the open dialog in the
# folder it last showed, and the file opened in File > Recent files; a
# damaged settings file does not keep the program from starting.
source "$(dirname "$0")/lib.sh"

SETTINGS=$XDG_CONFIG_HOME/pictrim/pictrim.conf
mkdir -p "$WORK/pictures"
convert -size 64x48 xc:'#FF00FF' "BMP3:$WORK/pictures/first.bmp"
convert -size 40x30 xc:'#20C0A0' "BMP3:$WORK/pictures/second.bmp"

geometry_of() {
    xdotool getwindowgeometry "$1" | awk '/Position/ {print $2} /Geometry/ {print $2}' | tr '\n' ' '
}

# Whether a box of exactly this colour and size shows: box_shows COLOUR WxH.
# Leaves what shows of that colour in SHOWN.
SHOWN=""
box_shows() {
    screenshot "$WORK/shot.png"
    SHOWN=$(box_of_colour "$WORK/shot.png" "$1")
    [ "${SHOWN%%+*}" = "$2" ]
}

# Ends the program as a user does, File > Exit, which is when it keeps its place.
exit_app() {
    xdotool windowfocus --sync "$WID"
    menu f x
    set +e
    wait "$APP_PID"
    local status=$?
    set -e
    APP_PID=""
    [ "$status" -eq 0 ] || fail "File > Exit ended the program with $status"
}

start_app
xdotool windowsize --sync "$WID" 700 500
xdotool windowmove --sync "$WID" 90 70
sleep 0.5
left=$(geometry_of "$WID")
# Into the folder first, then the file: the folder the dialog shows is the
# one it starts in next time.
menu f o
dialog=$(wait_window "$OPEN_DIALOG") || fail "the open dialog did not appear"
wait_focus "$dialog" "the open dialog"
xdotool type --delay 50 "$WORK/pictures/"
keys Return
sleep 1
xdotool type --delay 50 first.bmp
keys Return
wait_window_gone "$OPEN_DIALOG"
wait_until "the first picture to show" 20 box_shows '#FF00FF' 64x48
exit_app
[ -s "$SETTINGS" ] || fail "no settings were written to $SETTINGS"

start_app
found=$(geometry_of "$WID")
[ "$found" = "$left" ] || fail "the window was left at $left and came back at $found"
# A bare name: found only in the folder the dialog showed last time.
open_file second.bmp
wait_until "the second picture, named without its folder, to show" 20 box_shows '#20C0A0' 40x30
xdotool windowfocus --sync "$WID"
menu f c
# The most recent first: 1 is second.bmp, 2 is first.bmp.
menu f r 2
wait_until "File > Recent files > 2 to open first.bmp" 20 box_shows '#FF00FF' 64x48
exit_app

printf '\x00\xff[[[\n=garbage\n@Variant(\\x7f)\n' >"$SETTINGS"
start_app
kill -0 "$APP_PID" || fail "a damaged settings file ended the program"
exit_app
echo "PASS"
