# The frame on the screen, for the end-to-end tests that place and drag it;
# sourced after lib.sh. The caller sets W and H (the picture's size), X0 and Y0
# (where its top left shows on the screen) and decodes it to $WORK/scene.ppm.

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

