# The selection frame on an opened JPEG, driven by the keyboard and the
# mouse: the 1024*768 preset, a left drag against the edge, a right drag,
# and a drag at 50 %. Each time the screen must show djpeg's decode with the
# yellow outline XORed in where the frame is, pixel for pixel.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/frame_lib.sh"

find_picture_origin
X0=${ORIGIN#+}; X0=${X0%%+*}
Y0=${ORIGIN##*+}

# A 1100 x 860 picture: the whole 1024 x 768 frame lies inside it and the
# whole picture fits on the screen at 100 %.
W=1100 H=860
convert "$STORM_PHOTO" -resize "${W}x${H}!" -quality 92 "$WORK/scene.jpg"
djpeg -pnm "$WORK/scene.jpg" >"$WORK/scene.ppm"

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
