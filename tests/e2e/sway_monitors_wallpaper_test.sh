# The wallpaper across two monitors on a headless sway with two outputs
# (1600x1200 beside 1280x1024), through the entries the windows call (the
# wallpaper driver): the whole-desktop picture spans them, one monitor's
# picture is centred on it while the other keeps its piece, both outlast
# `swaymsg reload` and a new start of sway; each output is read back from
# grim's shot of it. A name sway cannot take and a stopped sway are the
# setting error.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wallpaper_lib.sh"

DRIVER=${PICTRIM_BUILD_DIR:?PICTRIM_BUILD_DIR names the build folder}/wallpaper_driver
unset DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=wayland HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
SWAY_PID=""
trap 'end_process "$SWAY_PID"; cleanup' EXIT

sway_user
mkdir -p "$XDG_CONFIG_HOME/sway" "$XDG_DATA_HOME/pictrim/wallpaper"
chmod -R 755 "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
CONFIG=$XDG_CONFIG_HOME/sway/config
cat >"$CONFIG" <<'CONF'
output HEADLESS-1 mode 1600x1200 position 0 0
output HEADLESS-2 mode 1280x1024 position 1600 0
output * bg #000000 solid_color
CONF

start_sway() {
    rm -f "$XDG_RUNTIME_DIR"/sway-ipc.*.sock
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=2 WLR_RENDERER=pixman \
        "${as_sway_user[@]}" sway -c "$CONFIG" >"$WORK/sway.log" 2>&1 &
    SWAY_PID=$!
    poll 10 sway_sockets || fail "sway did not start: $(cat "$WORK/sway.log")"
    export SWAYSOCK WAYLAND_DISPLAY
}
sway_sockets() {
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -1 || true)
    WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && ls wayland-? 2>/dev/null | head -1 || true)
    [ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ] && SWAYSOCK=$SWAYSOCK swaymsg -t get_outputs 2>/dev/null | grep -q HEADLESS-2
}
start_sway

# The picture: a diagonal line and stripes across the whole desktop.
convert -size 2880x1200 gradient:navy-orange -stroke white -strokewidth 3 -draw "line 0,100 2879,1100" \
    -fill none -stroke lime -draw "rectangle 10,10 2869,1189" -type TrueColor "BMP3:$WORK/desktop.bmp"
convert "$WORK/desktop.bmp" -crop 1600x1200+0+0 +repage "$WORK/want-1.png"
convert "$WORK/desktop.bmp" -crop 1280x1024+1600+0 +repage "$WORK/want-2.png"

# The number of pixels of output NAME's shot that differ from the picture WANT.
differing() {
    grim -o "$1" "$WORK/shot-$1.png"
    compare -metric AE "$WORK/shot-$1.png" "$2" null: 2>&1 || true
}
shows() {
    SEEN=$(differing "$1" "$2")
    [ "$SEEN" = 0 ]
}
check_shows() {
    poll 10 shows "$1" "$2" || fail "$1 does not show $(basename "$2"): $SEEN pixels differ"
}
check_both() {
    check_shows HEADLESS-1 "$WORK/want-1.png"
    check_shows HEADLESS-2 "$WORK/want-2.png"
}

"$DRIVER" monitors
"$DRIVER" span "$WORK/desktop.bmp" || fail "span failed"
check_both
echo "spanned: each output shows its piece exactly"

convert -size 800x600 xc:purple -fill yellow -draw "circle 400,300 400,10" -type TrueColor "BMP3:$WORK/small.bmp"
convert -size 1280x1024 xc:black "$WORK/small.bmp" -gravity center -composite "$WORK/want-2.png"
"$DRIVER" monitor 1 "$WORK/small.bmp" || fail "one monitor failed"
check_both
echo "one monitor: HEADLESS-2 centred, HEADLESS-1 kept its piece"

grep -q 'include' "$CONFIG" || fail "the configuration does not include the wallpaper: $(cat "$CONFIG")"
swaymsg reload >/dev/null
sleep 1
check_both
echo "kept after swaymsg reload"
end_process "$SWAY_PID"
start_sway
check_both
echo "kept after a new start of sway"

# A line break in the name: refused with the setting error, nothing set.
NEWLINE_NAME="$WORK/a
b.bmp"
cp "$WORK/small.bmp" "$NEWLINE_NAME"
OUT=$("$DRIVER" centred "$NEWLINE_NAME") && fail "a line break was taken: $OUT"
[ "$OUT" = "'TileWallpaper' の設定に失敗しました" ] || fail "wrong message: $OUT"
check_both

# A stopped sway: the setting error after the wait, not a hang.
kill -STOP "$SWAY_PID"
START=$SECONDS
# (Qt on Wayland would wait for the stopped compositor before anything else.)
OUT=$(QT_QPA_PLATFORM=offscreen timeout 30 "$DRIVER" centred "$WORK/small.bmp") && fail "a stopped sway took the picture"
kill -CONT "$SWAY_PID"
[ "$OUT" = "'TileWallpaper' の設定に失敗しました" ] || fail "wrong message with sway stopped: $OUT"
echo "stopped sway: the setting error after $((SECONDS - START)) s"
echo "PASS"
