# The wallpaper under a bare X11 window manager: the root window's background
# through hsetroot, read back from the screen; a file saved over and set
# again shows its new picture; with no program to set it, the error box and
# the program goes on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/transfer_lib.sh"

unset XDG_CURRENT_DESKTOP DESKTOP_SESSION SWAYSOCK WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export HOME=$WORK

# Pictrim with only these programs in its PATH: start_pictrim_with PROGRAM...
start_pictrim_with() {
    mkdir -p "$WORK/bin-$#"
    for program in "$@"; do ln -sf "$(command -v "$program")" "$WORK/bin-$#/"; done
    printf '#!/bin/sh\nPATH=%s exec %s\n' "$WORK/bin-$#" "$APP" >"$WORK/pictrim-$#"
    chmod +x "$WORK/pictrim-$#"
    start_app "$WORK/pictrim-$#"
}

# Pictrim's window small in the top left corner, out of the way of the
# pixels looked at.
make_room() {
    xdotool windowmove --sync "$WID" 0 0 windowsize --sync "$WID" 400 300
    sleep 0.3
}

# The colour of a pixel of the last screenshot: R, B, G, Y for the pure
# colours, K for black, else its hex value.
shot_colour() {
    local hex
    hex=$(convert "$WORK/root.png" -format "%[hex:p{$1,$2}]" info:)
    local r=$((16#${hex:0:2})) g=$((16#${hex:2:2})) b=$((16#${hex:4:2}))
    case "$((r > 192))$((g > 192))$((b > 192))$((r < 64))$((g < 64))$((b < 64))" in
        100011) echo R ;; 001110) echo B ;; 010101) echo G ;; 110001) echo Y ;; 000111) echo K ;; *) echo "$hex" ;;
    esac
}

# The colour of a screen pixel now.
root_colour() {
    screenshot "$WORK/root.png"
    shot_colour "$1" "$2"
}

# A 64 x 48 bitmap, left half one colour, right half another.
two_halves() {
    convert -size 32x48 "xc:$1" -size 32x48 "xc:$2" +append "BMP3:$3"
}

two_halves red blue "$WORK/wall.bmp"
start_pictrim_with hsetroot
make_room
open_file "$WORK/wall.bmp"
refocus
SIZE=$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p')
read -r W H <<<"$SIZE"

keys alt+f w
[ "$(root_colour $((W / 2 + 16)) $((H / 2)))" = B ] || fail "centred: the right half is not at the centre"
[ "$(root_colour $((W / 2 - 16)) $((H / 2)))" = R ] || fail "centred: the left half is not at the centre"
[ "$(root_colour $((W - 8)) $((H - 8)))" = K ] || fail "centred: the corner is not the background"

# Tiled: the halves take turns every 32 pixels across the whole screen, up
# to the corner, whichever point the tiles start from.
keys alt+f t
tiled_row() {
    local x row=""
    screenshot "$WORK/root.png"
    for x in 1136 1168 1200 1232 1264; do row+=$(shot_colour "$x" 1000); done
    echo "$row"
}
row=$(tiled_row)
[ "$row" = RBRBR ] || [ "$row" = BRBRB ] || fail "tiled: the bottom row reads $row"

# Saved over by another program, and set again.
two_halves lime yellow "$WORK/wall.bmp"
keys alt+f t
row=$(tiled_row)
[ "$row" = GYGYG ] || [ "$row" = YGYGY ] || fail "the same file again: the bottom row reads $row"
stop_app

# Nothing to set the root window's background with.
start_pictrim_with
make_room
open_file "$WORK/wall.bmp"
refocus
keys alt+f w
wait_window_count '^Pictrim$' 2 || fail "no error box without a program for the background"
keys Return
wait_window_count '^Pictrim$' 1 || fail "Enter did not close the error box"
kill -0 "$APP_PID" || fail "the program ended after the failure"
refocus
keys alt+f t
wait_window_count '^Pictrim$' 2 || fail "the program did not go on: no error box for the next command"
keys Return
stop_app
echo "PASS"
