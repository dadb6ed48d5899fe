# LXQt's wallpaper through the real pcmanfm-qt, its desktop running on a
# session bus of the test's own: the settings file holds the path, the
# desktop window shows the picture centred or tiled, and a file saved over and
# set again shows its new picture.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/transfer_lib.sh"
source "$(dirname "$0")/wallpaper_lib.sh"

export XDG_CURRENT_DESKTOP=LXQt HOME=$WORK XDG_CONFIG_HOME=$WORK/config
unset DESKTOP_SESSION SWAYSOCK WAYLAND_DISPLAY
SETTINGS=$XDG_CONFIG_HOME/pcmanfm-qt/default/settings.conf

BUS_PID=""
DESKTOP_PID=""
trap 'stop_app; end_process "$DESKTOP_PID"; end_process "$BUS_PID"; cleanup' EXIT

dbus-daemon --session --nofork --print-address=1 >"$WORK/bus" &
BUS_PID=$!
poll 10 test -s "$WORK/bus" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$WORK/bus")
export DBUS_SESSION_BUS_ADDRESS

pcmanfm-qt --desktop >"$WORK/desktop.log" 2>&1 &
DESKTOP_PID=$!
timeout 20 xdotool search --sync --onlyvisible --class pcmanfm-qt >/dev/null || fail "pcmanfm-qt's desktop did not appear"

two_halves red blue "$WORK/wall.bmp"
start_app
make_room
open_file "$WORK/wall.bmp"
refocus
read -r W H < <(screen_size)

menu f w
wait_for_setting() {
    poll 10 grep -qxF "Wallpaper=$1" "$SETTINGS" 2>/dev/null ||
        fail "the settings file does not hold the wallpaper $1: $(grep Wallpaper "$SETTINGS" 2>&1)"
}
wait_for_setting "$WORK/wall.bmp"
check_centred "$W" "$H" R B

menu f t
check_tiled "$W" "$H" R B
wait_for_setting "$WORK/wall.bmp"

two_halves lime yellow "$WORK/wall.bmp"
menu f t
check_tiled "$W" "$H" G Y
wait_for_setting "$WORK/wall.bmp"
stop_app
echo "PASS"
