# File > Open with the name typed into the dialog, whichever file-type entry
# is chosen: a full path, a relative path and a bare name each open the file
# they name. The folder shown has a one-letter name: typing its path selects
# it in the list, and Qt may keep that selection while the rest of the path is
# typed, which once made the dialog enter the folder instead of opening. A
# second Open in the same session replaces the name it starts with.
source "$(dirname "$0")/lib.sh"
needs_test_data jpeg

find_picture_origin

SHOWN=$WORK/pictures/g
mkdir -p "$SHOWN/sub"
cp "$TESTDATA/jpeg/testimg.bmp" "$SHOWN/a.bmp"
cp "$TESTDATA/jpeg/testorig.jpg" "$SHOWN/C.JPG"
cp "$TESTDATA/jpeg/testimgcrop.jpg" "$SHOWN/sub/e.jpg"
convert "$SHOWN/a.bmp" "$WORK/a.png"
djpeg -pnm "$SHOWN/C.JPG" >"$WORK/C.ppm"
djpeg -pnm "$SHOWN/sub/e.jpg" >"$WORK/e.ppm"

# Typed name | the file it names | its size | its reference decode
cases="
$SHOWN/a.bmp|a.bmp|227x149|$WORK/a.png
$SHOWN/C.JPG|C.JPG|227x149|$WORK/C.ppm
$SHOWN/sub/e.jpg|sub/e.jpg|124x92|$WORK/e.ppm
sub/e.jpg|sub/e.jpg|124x92|$WORK/e.ppm
a.bmp|a.bmp|227x149|$WORK/a.png
"
cd "$SHOWN"
# Up presses on the file-type list, which starts at its third entry
# (all wallpapers): 0 keeps it, 1 is JPEG, 2 is bitmap.
for ups in 0 1 2; do
    while IFS='|' read -r typed file size reference; do
        [ -n "$typed" ] || continue
        what="'$typed' with file-type entry $((3 - ups))"
        # Each case starts in the folder it was started from, not in the
        # one the case before left the dialog in.
        rm -rf "$XDG_CONFIG_HOME/pictrim"
        start_app
        menu f o
        dialog=$(wait_window "$OPEN_DIALOG") || fail "the open dialog did not appear"
        wait_focus "$dialog" "the open dialog"
        if [ "$ups" -gt 0 ]; then
            keys Tab Tab
            for _ in $(seq "$ups"); do keys Up; done
            keys alt+n
        fi
        xdotool type --delay 50 "$typed"
        keys Return
        wait_window_count "$OPEN_DIALOG" 0 || fail "$what: the dialog stayed open"
        wait_popups 0 "$what: the completions of the typed name to close"
        [ "$(count_windows .)" -eq 1 ] || fail "$what: another window opened (an error?)"
        poll 20 shows_picture "$size" "$reference" || fail "$what: $file shows $DIFFERING pixels unlike its decode"
        stop_app
    done <<<"$cases"
done

# Open twice in one session: the dialog starts with the name opened first,
# selected, so the path typed the second time replaces it.
start_app
open_file "$SHOWN/a.bmp"
poll 20 shows_picture 227x149 "$WORK/a.png" || fail "a.bmp shows $DIFFERING pixels unlike its decode"
xdotool windowfocus --sync "$WID"  # the closed dialog took the keyboard focus with it
menu f c
menu f o
dialog=$(wait_window "$OPEN_DIALOG") || fail "the open dialog did not appear again"
wait_focus "$dialog" "the open dialog"
xdotool type --delay 50 "$SHOWN/sub/e.jpg"
keys Return
wait_window_count "$OPEN_DIALOG" 0 || fail "the second open: the dialog stayed open"
wait_popups 0 "the completions of the second name to close"
[ "$(count_windows .)" -eq 1 ] || fail "the second open: another window opened (an error?)"
poll 20 shows_picture 124x92 "$WORK/e.ppm" || fail "the second open: e.jpg shows $DIFFERING pixels unlike its decode"
stop_app
echo "PASS"
