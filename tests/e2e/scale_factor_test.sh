# The picture in device pixels at every scale factor: with QT_SCALE_FACTOR
# 1, 1.5 and 2 the screen shows the picture at 100 % pixel for pixel, and
# at 50 % one pixel of each 2 x 2 block; the frame's outline lands on the
# same picture pixels at every factor, moved by the keys and by drags of the
# pointer's motion in screen pixels (twice that at 50 %), odd lengths
# included, which a factor of 1.5 turns into fractions of a logical pixel.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/frame_lib.sh"

W=700 H=560
convert "$STORM_PHOTO" -resize "${W}x${H}!" -quality 92 "$WORK/scene.jpg"
djpeg -pnm "$WORK/scene.jpg" >"$WORK/scene.ppm"

# The frame's corners as the steps leave it: expect_at WHAT SCALE.
expect_at() {
    expect_frame "$1 at $factor" "$L" "$T" $((L + 639)) $((T + 479)) "$2"
}

for factor in 1 1.5 2; do
    export QT_SCALE_FACTOR=$factor
    # The magenta calibration picture must show 64 x 48 screen pixels.
    find_picture_origin
    X0=${ORIGIN#+}; X0=${X0%%+*}
    Y0=${ORIGIN##*+}

    start_app
    xdotool windowsize --sync "$WID" 1280 1024
    open_file "$WORK/scene.jpg"
    xdotool windowfocus --sync "$WID"

    pointer_away
    poll 20 shows_picture "${W}x${H}" "$WORK/scene.ppm" ||
        fail "at scale factor $factor, $DIFFERING pixels of the picture differ at 100 %"

    # Area > Full screen size > 640*480: centred at ((700 - 640) / 2, (560 - 480) / 2).
    menu a f 1
    L=30 T=40
    expect_at preset 1
    keys shift+Right
    L=40
    expect_at Shift+Right 1
    drag 1 300 300 12 8
    L=$((L + 12)) T=$((T + 8))
    expect_at "left drag" 1
    drag 1 301 299 7 -5
    L=$((L + 7)) T=$((T - 5))
    expect_at "odd left drag" 1

    # View > Reduce: each screen pixel now covers two picture pixels.
    menu v s
    expect_at reduced 2
    drag 1 100 100 -10 6
    L=$((L - 20)) T=$((T + 12))
    expect_at "left drag at 50 %" 2
    drag 1 101 103 5 -3
    L=$((L + 10)) T=$((T - 6))
    expect_at "odd left drag at 50 %" 2
    keys Up
    T=$((T - 1))
    expect_at "Up at 50 %" 2
    stop_app
    echo "scale factor $factor: the picture and the frame pixel for pixel"
done
echo "PASS"
