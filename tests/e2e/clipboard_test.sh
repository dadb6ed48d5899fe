# Edit > Copy, Paste and the special copy, with xclip on the other end of
# the clipboard as any other program would be.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/transfer_lib.sh"
trap 'stop_serving_clipboard; cleanup' EXIT

find_picture_origin
make_photo "$WORK/photo.jpg"

# A 640*480 frame, centred on the 960 x 640 picture at (160, 80), dragged
# by (+50, +30): Copy gives exactly that region of djpeg's decode.
start_app
open_file "$WORK/photo.jpg"
refocus
full_screen_preset 1
left_drag 300 300 50 30
menu e c
clipboard_png "$WORK/copied.png"
djpeg_region "$WORK/photo.jpg" 640x480+210+110 "$WORK/copied-ref.png"
[ "$(size_of "$WORK/copied.png")" = "640x480" ] || fail "Copy gave $(size_of "$WORK/copied.png"), not the 640x480 frame"
differing=$(pixels_differing "$WORK/copied.png" "$WORK/copied-ref.png")
[ "$differing" = "0" ] || fail "the copy differs from djpeg's region in $differing pixels"

# Edit > special copy stretches the 1024*768 frame to 1024 x 819.
full_screen_preset 3
menu e s Return
clipboard_png "$WORK/stretched.png"
[ "$(size_of "$WORK/stretched.png")" = "1024x819" ] ||
    fail "the special copy gave $(size_of "$WORK/stretched.png"), not 1024x819"
stop_app

# A PNG another program put on the clipboard pastes as a picture at 100 %,
# whose Copy, once that program has gone, gives the same pixels back.
djpeg_region "$WORK/photo.jpg" 300x200+400+300 "$WORK/offered.png"
serve_on_clipboard image/png "$WORK/offered.png"
start_app
menu e p
poll 20 shows_picture 300x200 "$WORK/offered.png" || fail "the pasted window shows $DIFFERING pixels unlike the PNG"
stop_serving_clipboard
menu e c
clipboard_png "$WORK/recopied.png"
differing=$(pixels_differing "$WORK/recopied.png" "$WORK/offered.png")
[ "$differing" = "0" ] || fail "Copy of the pasted picture differs in $differing pixels"
stop_app

# With only text on the clipboard, Paste makes no window and the text stays.
printf 'only words\n' >"$WORK/words.txt"
serve_on_clipboard UTF8_STRING "$WORK/words.txt"
start_app
screenshot "$WORK/before-paste.png"
menu e p
# Nothing shows when Paste is right: the Edit menu opening again tells that
# Pictrim has done with Paste, and has drawn what it would draw.
menu e Escape
screenshot "$WORK/after-paste.png"
crop_shown "$WORK/before-paste.png" 300x200 "$WORK/before-area.png"
crop_shown "$WORK/after-paste.png" 300x200 "$WORK/after-area.png"
differing=$(pixels_differing "$WORK/before-area.png" "$WORK/after-area.png")
[ "$differing" = "0" ] || fail "Paste of text changed $differing pixels where a window would show"
[ "$(xclip -selection clipboard -o)" = "only words" ] || fail "Paste changed the clipboard"
stop_app
echo "PASS"
