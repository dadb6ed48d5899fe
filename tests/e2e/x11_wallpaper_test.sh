# The wallpaper under a bare X11 window manager: the root window's background
# through hsetroot, read back from the screen; a file saved over and set
# again shows its new picture; with no program to set it, the error box and
# the program goes on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/transfer_lib.sh"
source "$(dirname "$0")/wallpaper_lib.sh"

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

two_halves red blue "$WORK/wall.bmp"
start_pictrim_with hsetroot
make_room
open_file "$WORK/wall.bmp"
refocus
read -r W H < <(screen_size)

menu f w
check_centred "$W" "$H" R B
menu f t
check_tiled "$W" "$H" R B

# Saved over by another program, and set again.
two_halves lime yellow "$WORK/wall.bmp"
menu f t
check_tiled "$W" "$H" G Y
stop_app

# Nothing to set the root window's background with.
start_pictrim_with
make_room
open_file "$WORK/wall.bmp"
refocus
menu f w
wait_window_count '^Pictrim$' 2 || fail "no error box without a program for the background"
wait_error_box_focus
keys Return
wait_window_count '^Pictrim$' 1 || fail "Enter did not close the error box"
kill -0 "$APP_PID" || fail "the program ended after the failure"
refocus
menu f t
wait_window_count '^Pictrim$' 2 || fail "the program did not go on: no error box for the next command"
wait_error_box_focus
keys Return
stop_app
echo "PASS"
