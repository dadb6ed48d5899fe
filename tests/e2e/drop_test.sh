# Files dragged from another program and dropped on the window open, each in
# its own document window, in order; a picture dragged as data (as a web
# browser offers one) dropped on a document opens as a new untitled picture.
# The drag is a real XDND drag, carried by the pointer with xdotool.
source "$(dirname "$0")/lib.sh"

DRAG=${PICTRIM_BUILD_DIR:?PICTRIM_BUILD_DIR names the build folder}/drag_source
convert -size 200x150 xc:'#FF00FF' "BMP3:$WORK/first.bmp"
# A name the link must carry escaped.
convert -size 40x30 xc:'#20C0A0' "BMP3:$WORK/second picture #2.bmp"
# Without the gamma ImageMagick writes, which would be applied to the colour.
convert -size 50x20 xc:'#D0D030' -strip "PNG24:$WORK/offered.png"

# The middle of a window: centre_of WID, setting X and Y.
centre_of() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    X=$((X + WIDTH / 2))
    Y=$((Y + HEIGHT / 2))
}

# Starts the drag source with ARGS, presses the button in it and carries the
# pointer to TX,TY, where it lets go: drag_to TX TY ARGS...
drag_to() {
    local tx=$1 ty=$2 source_pid source_wid
    shift 2
    "$DRAG" "$@" >"$WORK/drag.out" &
    source_pid=$!
    source_wid=$(wait_window '^Drag source$') || fail "the drag source did not appear"
    centre_of "$source_wid"
    xdotool mousemove --sync "$X" "$Y"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    local step
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --sync $((X + (tx - X) * step / 8)) $((Y + (ty - Y) * step / 8))
        sleep 0.15
    done
    sleep 0.3
    xdotool mouseup 1
    wait_until "the drag to end" 20 test -s "$WORK/drag.out"
    [ "$(cat "$WORK/drag.out")" = dropped ] || fail "the drop was not taken: $(cat "$WORK/drag.out")"
    DRAG_PID=$source_pid
}

# The drag source keeps its data for the program to read after the drop.
DRAG_PID=""
end_drag_source() {
    end_process "$DRAG_PID"
    DRAG_PID=""
}
trap 'end_drag_source; cleanup' EXIT

# Whether a box of exactly this colour and size shows: box_shows COLOUR WxH.
# Leaves what shows of that colour in SHOWN.
SHOWN=""
box_shows() {
    screenshot "$WORK/shot.png"
    SHOWN=$(box_of_colour "$WORK/shot.png" "$1")
    [ "${SHOWN%%+*}" = "$2" ]
}

start_app
centre_of "$WID"
drag_to "$X" "$Y" files "$WORK/first.bmp" "$WORK/second picture #2.bmp"
wait_until "the first file to show, 200x150" 20 box_shows '#FF00FF' 200x150
wait_until "the second file to show, 40x30" 20 box_shows '#20C0A0' 40x30
end_drag_source
first_at=$(box_of_colour "$WORK/shot.png" '#FF00FF')
second_at=$(box_of_colour "$WORK/shot.png" '#20C0A0')
IFS=+ read -r _ fx fy <<<"$first_at"
IFS=+ read -r _ sx sy <<<"$second_at"
[ "$sx" -gt "$fx" ] && [ "$sy" -gt "$fy" ] ||
    fail "the second file ($second_at) is not cascaded after the first ($first_at): not opened in order"

# Onto the first document's picture, where it still shows.
drag_to $((fx + 5)) $((fy + 140)) picture "$WORK/offered.png"
wait_until "the dropped picture to show, 50x20" 20 box_shows '#D0D030' 50x20
end_drag_source
wait_window_count '^Pictrim$' 1 || fail "an error box opened"
echo "PASS"
