# File > Open by the keyboard: a BMP and a JPEG typed into the dialog show
# at 100 %, pixel for pixel as independent decoders give them.
source "$(dirname "$0")/lib.sh"

find_picture_origin

# A 227 x 149 bitmap of 8 bits with a palette; ImageMagick decodes the reference.
start_app
open_file "$TESTDATA/jpeg/testimg.bmp"
screenshot "$WORK/bmp-shot.png"
stop_app
crop_shown "$WORK/bmp-shot.png" 227x149 "$WORK/bmp-shown.png"
convert "$TESTDATA/jpeg/testimg.bmp" "$WORK/bmp-ref.png"
differing=$(pixels_differing "$WORK/bmp-shown.png" "$WORK/bmp-ref.png")
[ "$differing" = "0" ] || fail "the bitmap shows $differing pixels unlike ImageMagick's decode"

# A 227 x 149 JPEG; djpeg decodes the reference.
start_app
open_file "$TESTDATA/jpeg/testorig.jpg"
screenshot "$WORK/jpeg-shot.png"
stop_app
crop_shown "$WORK/jpeg-shot.png" 227x149 "$WORK/jpeg-shown.png"
djpeg -pnm "$TESTDATA/jpeg/testorig.jpg" >"$WORK/jpeg-ref.ppm"
differing=$(pixels_differing "$WORK/jpeg-shown.png" "$WORK/jpeg-ref.ppm")
[ "$differing" = "0" ] || fail "the JPEG shows $differing pixels unlike djpeg's decode"
echo "PASS"
