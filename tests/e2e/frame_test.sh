# The selection frame on an opened JPEG, driven by the keyboard and the
# mouse: the 1024*768 preset, a left drag against the edge, a right drag,
# and a drag at 50 %. Each time the screen must show djpeg's decode with the
# yellow outline XORed in where the frame is, pixel for pixel.
source "$(dirname "$0")/lib.sh"

find_picture_origin
X0=${ORIGIN#+}; X0=${X0%%+*}
Y0=${ORIGIN##*+}

# A 1100 x 860 picture: the whole 1024 x 768 frame lies inside it and the
# whole picture fits on the screen at 100 %.
W=1100 H=860
convert "$STORM_PHOTO" -resize "${W}x${H}!" -quality 92 "$WORK/scene.jpg"
djpeg -pnm "$WORK/scene.jpg" >"$WORK/scene.ppm"

# The decode with the frame (L, T)-(R, B) drawn in: four strokes 4 pixels wide,
# each inverting red and green once, so where two cross nothing changes.
# frame_reference L T R B OUT
frame_reference() {
    local l=$1 t=$2 r=$3 b=$4
    local strokes=(
        "$((l - 2)),$((t - 2)) $((r + 1)),$((t + 1))"
        "$((r - 2)),$((t - 2)) $((r + 1)),$((b + 1))"
        "$((l - 2)),$((b - 2)) $((r + 1)),$((b + 1))"
        "$((l - 2)),$((t - 2)) $((l + 1)),$((b + 1))"
    )
    local args=(-size "${W}x${H}" xc:black)
    for stroke in "${strokes[@]}"; do
        args+=(\( -size "${W}x${H}" xc:black +antialias -fill '#FFFF00' -draw "rectangle $stroke" \)
            -compose difference -composite)
    done
    convert "${args[@]}" "$WORK/pen.png"
    convert "$WORK/scene.ppm" "$WORK/pen.png" -compose difference -composite "$5"
}

# The screen shows the frame (L, T)-(R, B) at the scale (1 or 2), once it
# has drawn what came before: expect_frame WHAT L T R B SCALE
expect_frame() {
    local what=$1 scale=$6
    frame_reference "$2" "$3" "$4" "$5" "$WORK/want-full.png"
    # At 50 % each view pixel shows the top-left pixel of its 2 x 2 block,
    # which is the pixel ImageMagick's -sample picks at its default offset.
    convert "$WORK/want-full.png" -sample "$((W / scale))x$((H / scale))!" "$WORK/want.png"
    pointer_away
    poll 20 shows_picture "$((W / scale))x$((H / scale))" "$WORK/want.png" || {
        cp "$WORK/shot.png" "/tmp/frame_test-$what.png" 2>/dev/null || true
        fail "$what: $DIFFERING pixels differ from the decode with the frame at ($2, $3)-($4, $5)"
    }
}

# The pointer off the picture, so no tooltip covers it.
pointer_away() {
    xdotool mousemove --sync 1270 1010
}

# Drags with the button from (x, y) on the view by (dx, dy), in small steps.
# The pointer's events reach Pictrim in order: expect_frame then waits for
# the frame drawn where they put it. drag BUTTON X Y DX DY
drag() {
    local button=$1 x=$((X0 + $2)) y=$((Y0 + $3)) dx=$4 dy=$5
    xdotool mousemove --sync "$x" "$y"
    xdotool mousedown "$button"
    for step in 1 2 3 4; do
        xdotool mousemove --sync $((x + dx * step / 4)) $((y + dy * step / 4))
        # Motion events that queue up reach Pictrim as one, and a step
        # leaves nothing to wait for: a pause keeps the steps apart.
        sleep 0.1
    done
    xdotool mouseup "$button"
}

start_app
xdotool windowsize --sync "$WID" 1280 1024
open_file "$WORK/scene.jpg"
xdotool windowfocus --sync "$WID"  # the closed dialog took the keyboard focus with it

# Area > Full screen size > 1024*768: centred, (1100 - 1024) / 2 = 38 and
# (860 - 768) / 2 = 46.
menu a f 3
expect_frame preset 38 46 1061 813 1

# A left drag moves it by the pointer's motion ...
drag 1 500 400 30 20
expect_frame "left drag" 68 66 1091 833 1
# ... and stops it at the right edge, its size kept.
drag 1 500 400 100 0
expect_frame "left drag to the edge" 76 66 1099 833 1

# A right drag 200 to the left narrows it, the height following at the
# preset's shape: Bottom = 66 + 824 * 769 / 1025 - 1.
drag 3 900 400 -200 0
expect_frame "right drag" 76 66 899 683 1

# View > Reduce: the whole picture at half size; a drag then moves the
# frame twice as far as the pointer.
menu v s
expect_frame "reduced" 76 66 899 683 2
drag 1 300 200 10 5
expect_frame "left drag at 50 %" 96 76 919 693 2

# Menus left with Esc give the keys back to the document: Area and its
# current-screens submenu, Esc, Esc, then Shift+Right moves the frame ten
# picture pixels.
keys alt+a
wait_popups 1 "the Area menu to open"
keys s
wait_popups 2 "the current-screens submenu to open"
keys Escape
wait_popups 1 "the submenu to close"
keys Escape
wait_popups 0 "the Area menu to close"
keys shift+Right
expect_frame "Shift+Right after the menus" 106 76 929 693 2

stop_app
echo "PASS"
