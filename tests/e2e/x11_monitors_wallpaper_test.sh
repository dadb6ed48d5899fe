# The wallpaper across two real RandR outputs (a VNC X server made 1600x1200
# beside 1280x1024), through the entries the windows call (the wallpaper
# driver), read back from a screenshot of each monitor: the bare root window
# by hsetroot, feh and xwallpaper, spanned, on one monitor and centred on
# each, then brought back by the restore step;
# XFCE's xfdesktop on xfconfd, after a new start of xfdesktop as well;
# LXQt's pcmanfm-qt desktop, after a new start of it and its restore step
# as well, and the setting error while it is not running.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wallpaper_lib.sh"

DRIVER=${PICTRIM_BUILD_DIR:?PICTRIM_BUILD_DIR names the build folder}/wallpaper_driver
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION SWAYSOCK WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
VNC_PID=""
BUS_PID=""
DESKTOP_PID=""
trap 'end_process "$DESKTOP_PID"; end_process "$BUS_PID"; end_process "$VNC_PID"; cleanup' EXIT

Xtigervnc -displayfd 3 -rfbunixpath "$WORK/vnc.sock" -rfbport -1 -SecurityTypes None -geometry 1024x768 \
    -depth 24 3>"$WORK/display" >"$WORK/vnc.log" 2>&1 &
VNC_PID=$!
poll 10 test -s "$WORK/display" || fail "the VNC server did not start: $(cat "$WORK/vnc.log")"
export DISPLAY=:$(head -1 "$WORK/display")
python3 "$SOURCE_DIR/tests/e2e/vnc_two_outputs.py" "$WORK/vnc.sock" 1600x1200 1280x1024
two_outputs() { [ "$(xrandr | grep -c ' connected')" = 2 ]; }
poll 10 two_outputs || fail "no two outputs: $(xrandr)"

# The picture: a diagonal line and a frame across the whole desktop.
convert -size 2880x1200 gradient:navy-orange -stroke white -strokewidth 3 -draw "line 0,100 2879,1100" \
    -fill none -stroke lime -draw "rectangle 10,10 2869,1189" -type TrueColor "BMP3:$WORK/desktop.bmp"
convert -size 800x600 xc:purple -fill yellow -draw "circle 400,300 400,10" -type TrueColor "BMP3:$WORK/small.bmp"
convert "$WORK/desktop.bmp" -crop 1600x1200+0+0 +repage "$WORK/spanned-1.png"
convert "$WORK/desktop.bmp" -crop 1280x1024+1600+0 +repage "$WORK/spanned-2.png"
convert -size 1280x1024 xc:black "$WORK/small.bmp" -gravity center -composite "$WORK/small-2.png"
# A picture of monitor 1's size, centred on each monitor by the existing
# command: monitor 2 shows its middle, and no copy reaches the other monitor.
convert -size 1600x1200 gradient:teal-pink -stroke white -strokewidth 3 -draw "line 0,0 1599,1199" \
    -fill none -stroke lime -draw "rectangle 2,2 1597,1197" -type TrueColor "BMP3:$WORK/full.bmp"
convert "$WORK/full.bmp" "$WORK/full-1.png"
convert "$WORK/full.bmp" -crop 1280x1024+160+88 +repage "$WORK/full-2.png"

# The number of pixels of monitor N's part of the screen that differ from WANT.
differing() {
    local area=1600x1200+0+0
    [ "$1" = 2 ] && area=1280x1024+1600+0
    import -window root -crop "$area" +repage "$WORK/shot-$1.png"
    compare -metric AE "$WORK/shot-$1.png" "$2" null: 2>&1 || true
}
shows() {
    SEEN=$(differing "$1" "$2")
    [ "$SEEN" = 0 ]
}
check_both() {
    poll 10 shows 1 "$WORK/$1-1.png" || fail "$3: monitor 1 does not show $1-1: $SEEN pixels differ"
    poll 10 shows 2 "$WORK/$2-2.png" || fail "$3: monitor 2 does not show $2-2: $SEEN pixels differ"
    echo "$3: monitor 1 $1, monitor 2 $2"
}
clear_root() { xsetroot -solid black; }

# --- the bare root window, by each program the program can use ---------------
for helper in hsetroot feh xwallpaper; do
    mkdir -p "$WORK/only-$helper"
    ln -sf "$(command -v $helper)" "$WORK/only-$helper/$helper"
    clear_root
    PATH=$WORK/only-$helper "$DRIVER" span "$WORK/desktop.bmp" || fail "$helper: span failed"
    check_both spanned spanned "$helper span"
    PATH=$WORK/only-$helper "$DRIVER" monitor 1 "$WORK/small.bmp" || fail "$helper: one monitor failed"
    check_both spanned small "$helper one monitor"
    clear_root
    PATH=$WORK/only-$helper /bin/sh "$XDG_DATA_HOME/pictrim/restore-wallpaper"
    check_both spanned small "$helper restored"
    PATH=$WORK/only-$helper "$DRIVER" centred "$WORK/full.bmp" || fail "$helper: centred failed"
    check_both full full "$helper centred on each monitor"
    clear_root
    PATH=$WORK/only-$helper /bin/sh "$XDG_DATA_HOME/pictrim/restore-wallpaper"
    check_both full full "$helper centred, restored"
done
grep -q "Exec=.*restore-wallpaper" "$XDG_CONFIG_HOME/autostart/pictrim-wallpaper.desktop" ||
    fail "no autostart entry runs the restore step"
clear_root

# --- a private session bus for XFCE's and LXQt's desktops ----------------------
dbus-daemon --session --nofork --print-address=1 >"$WORK/bus" &
BUS_PID=$!
poll 10 test -s "$WORK/bus" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$WORK/bus")
export DBUS_SESSION_BUS_ADDRESS

# --- XFCE: xfdesktop drawing, its settings in xfconfd ----------------------------
export XDG_CURRENT_DESKTOP=XFCE
xfconf-query -c xfce4-desktop -p /desktop-icons/style -n -t int -s 0
# xfdesktop shows its desktop once it knows the workspaces, which a window
# manager would announce.
xprop -root -f _NET_NUMBER_OF_DESKTOPS 32c -set _NET_NUMBER_OF_DESKTOPS 1
xprop -root -f _NET_CURRENT_DESKTOP 32c -set _NET_CURRENT_DESKTOP 0
start_xfdesktop() {
    xfdesktop --disable-wm-check >"$WORK/xfdesktop.log" 2>&1 &
    DESKTOP_PID=$!
    timeout 20 xdotool search --sync --onlyvisible --class xfdesktop >/dev/null ||
        fail "xfdesktop did not appear: $(cat "$WORK/xfdesktop.log")"
}
start_xfdesktop
"$DRIVER" span "$WORK/desktop.bmp" || fail "XFCE: span failed"
check_both spanned spanned "XFCE span"
"$DRIVER" monitor 1 "$WORK/small.bmp" || fail "XFCE: one monitor failed"
check_both spanned small "XFCE one monitor"
end_process "$DESKTOP_PID"
clear_root
start_xfdesktop
check_both spanned small "XFCE after a new start of xfdesktop"
end_process "$DESKTOP_PID"
DESKTOP_PID=""

# --- LXQt: pcmanfm-qt's desktop --------------------------------------------------
export XDG_CURRENT_DESKTOP=LXQt
start_pcmanfm() {
    pcmanfm-qt --desktop >"$WORK/pcmanfm.log" 2>&1 &
    DESKTOP_PID=$!
    timeout 20 xdotool search --sync --onlyvisible --class pcmanfm-qt >/dev/null ||
        fail "pcmanfm-qt's desktop did not appear: $(cat "$WORK/pcmanfm.log")"
}
# Its desktop not running: the setting error, not silence.
OUT=$("$DRIVER" span "$WORK/desktop.bmp") && fail "LXQt without its desktop took the picture"
[ "$OUT" = "'TileWallpaper' の設定に失敗しました" ] || fail "wrong message: $OUT"
start_pcmanfm
"$DRIVER" span "$WORK/desktop.bmp" || fail "LXQt: span failed"
check_both spanned spanned "LXQt span"
"$DRIVER" monitor 1 "$WORK/small.bmp" || fail "LXQt: one monitor failed"
check_both spanned small "LXQt one monitor"
# A new login: pcmanfm-qt 1.2.1 ends writing the placement it started with
# over its settings file, and starts again; the session then runs the
# autostart entry for LXQt, whose step hands the placement back.
end_process "$DESKTOP_PID"
start_pcmanfm
ENTRY=$XDG_CONFIG_HOME/autostart/pictrim-wallpaper-lxqt.desktop
grep -qx "OnlyShowIn=LXQt;" "$ENTRY" || fail "no autostart entry for LXQt: $(cat "$ENTRY" 2>&1)"
grep -q "Exec=.*restore-lxqt-wallpaper" "$ENTRY" || fail "the LXQt entry runs no restore step: $(cat "$ENTRY")"
echo "after a new start of pcmanfm-qt: monitor 1 $(differing 1 "$WORK/spanned-1.png"), monitor 2 $(differing 2 "$WORK/small-2.png") pixels differ before the restore step"
/bin/sh "$XDG_DATA_HOME/pictrim/restore-lxqt-wallpaper" || fail "the LXQt restore step failed"
check_both spanned small "LXQt after a new start of pcmanfm-qt and the restore step"
echo "PASS"
