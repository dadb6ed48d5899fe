# Helpers of the wallpaper tests, sourced after lib.sh: pictures of two
# coloured halves, and the screen read back to see them centred or tiled.

# A 64 x 48 bitmap, left half one colour, right half another: two_halves red blue FILE.
two_halves() {
    convert -size 32x48 "xc:$1" -size 32x48 "xc:$2" +append "BMP3:$3"
}

# Pictrim's window small in the top left corner, out of the way of the
# pixels looked at.
make_room() {
    xdotool windowmove --sync "$WID" 0 0 windowsize --sync "$WID" 400 300
}

# The screen's size as "W H".
screen_size() {
    xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p'
}

# Takes the screenshot the colours are read from; a test may replace it.
take_shot() {
    screenshot "$WORK/shot.png"
}

# The colour of a pixel of the last shot: R, G, B, Y, C, M for the pure
# colours, K for black, else its hex value.
shot_colour() {
    local hex
    hex=$(convert "$WORK/shot.png" -format "%[hex:p{$1,$2}]" info:)
    local r=$((16#${hex:0:2})) g=$((16#${hex:2:2})) b=$((16#${hex:4:2}))
    case "$((r > 192))$((g > 192))$((b > 192))$((r < 64))$((g < 64))$((b < 64))" in
        100011) echo R ;; 010101) echo G ;; 001110) echo B ;; 110001) echo Y ;; 011100) echo C ;; 101010) echo M ;;
        000111) echo K ;; *) echo "$hex" ;;
    esac
}

# The colours across the centre row around the middle of a W x H screen, and
# at its bottom right corner: "LR C" when centred.
centre_colours() {
    take_shot
    echo "$(shot_colour $(($1 / 2 - 16)) $(($2 / 2)))$(shot_colour $(($1 / 2 + 16)) $(($2 / 2))) $(shot_colour $(($1 - 8)) $(($2 - 8)))"
}

# Five points 32 pixels apart near the bottom right corner of a W x H screen:
# tiled, the two halves take turns, whichever point the tiles start from.
tiled_row() {
    local x row=""
    take_shot
    for x in 144 112 80 48 16; do row+=$(shot_colour $(($1 - x)) $(($2 - 24))); done
    echo "$row"
}

centred_now() {
    SEEN=$(centre_colours "$1" "$2")
    [ "${SEEN% *}" = "$3$4" ] && [ "${SEEN#* }" != "$3" ] && [ "${SEEN#* }" != "$4" ]
}

# Waits up to 10 seconds for the desktop to show the picture of halves L and
# R centred on a W x H screen: check_centred W H L R.
check_centred() {
    poll 10 centred_now "$@" || fail "not centred: the middle and the corner read $SEEN"
}

tiled_now() {
    SEEN=$(tiled_row "$1" "$2")
    [ "$SEEN" = "$3$4$3$4$3" ] || [ "$SEEN" = "$4$3$4$3$4" ]
}

# Waits up to 10 seconds for tiles of halves L and R: check_tiled W H L R.
check_tiled() {
    poll 10 tiled_now "$@" || fail "not tiled: the bottom row reads $SEEN"
}

# sway refuses to run as root: there it runs as nobody (the command prefix
# as_sway_user), which must then reach its runtime folder, its
# configuration and the pictures.
sway_user() {
    as_sway_user=()
    if [ "$(id -u)" -eq 0 ]; then
        as_sway_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
        chown nobody "$XDG_RUNTIME_DIR"
        chmod 755 "$WORK"
    fi
}
