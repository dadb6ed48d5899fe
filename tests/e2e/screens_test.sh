# Frames for the monitors connected, on two monitors side by side: LEFT-1,
# 1600 x 1200, and RIGHT-2, 1280 x 1024, laid out as RandR monitors on one
# 2880 x 1200 screen. Area > current screens gives each monitor's size and
# the whole desktop's, in device pixels also when Qt scales the program (by
# whole or fractional factors, for all monitors or for each its own);
# Copy takes exactly those pixels of djpeg's decode, and the arrow keys move
# the frame by exactly the pixels keyed.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/transfer_lib.sh"
trap 'stop_serving_clipboard; cleanup' EXIT

xrandr --setmonitor LEFT-1 1600/423x1200/317+0+0 screen >/dev/null
xrandr --setmonitor RIGHT-2 1280/338x1024/270+1600+0 none >/dev/null
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || fail "the two monitors were not made: $(xrandr --listmonitors)"

# A 3000 x 1300 photograph holds every frame of this desktop.
convert "$STORM_PHOTO" -resize '3000x1300!' ppm:- | cjpeg -quality 90 >"$WORK/wide.jpg"

# Copies the frame and expects exactly the region WxH+X+Y of the decode.
# expect_copy WHAT REGION
expect_copy() {
    menu e c
    clipboard_png "$WORK/$1.png"
    local size=${2%%+*}
    [ "$(size_of "$WORK/$1.png")" = "$size" ] || fail "$1: Copy gave $(size_of "$WORK/$1.png"), not $size"
    djpeg_region "$WORK/wide.jpg" "$2" "$WORK/$1-ref.png"
    local differing
    differing=$(pixels_differing "$WORK/$1.png" "$WORK/$1-ref.png")
    [ "$differing" = "0" ] || fail "$1: the copy differs from djpeg's region $2 in $differing pixels"
}

start_app
open_file "$WORK/wide.jpg"
refocus

# The first monitor: 1600 x 1200 centred, at ((3000 - 1600) / 2, (1300 - 1200) / 2).
menu a s 1
expect_copy first 1600x1200+700+50
# Three steps right, twice ten down, ten left: 7 left and 20 down in all.
keys Right Right Right shift+Down shift+Down shift+Left
expect_copy keyed 1600x1200+693+70

menu a s 2
expect_copy second 1280x1024+860+138
menu a s d
expect_copy desktop 2880x1200+60+50
# A size of today's screens from the other submenu.
menu a w 3
expect_copy wide 1920x1080+540+110
stop_app

# With the program scaled, at whole and fractional scales alike, each monitor
# keeps its device pixels. (Qt rounds a monitor's size in its own pixels: at
# 175 % the 1200 rows are 686, and 686 * 1.75 would make 1201.)
# expect_monitors WHAT DESKTOP: copies the frame of each monitor, and of the
# whole desktop unless DESKTOP is "no".
expect_monitors() {
    start_app
    open_file "$WORK/wide.jpg"
    refocus
    menu a s 1
    expect_copy "$1-first" 1600x1200+700+50
    menu a s 2
    expect_copy "$1-second" 1280x1024+860+138
    if [ "$2" != no ]; then
        menu a s d
        expect_copy "$1-desktop" 2880x1200+60+50
    fi
    stop_app
}
for scale in 1.25 1.5 1.75; do
    QT_SCALE_FACTOR=$scale expect_monitors "scaled-$scale" no
done
QT_SCALE_FACTOR=2 expect_monitors scaled-2 yes
# Two monitors at scales of their own.
QT_SCREEN_SCALE_FACTORS="LEFT-1=1.5;RIGHT-2=1.75" expect_monitors mixed yes
echo "PASS"
