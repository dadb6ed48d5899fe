# File > Open by the keyboard: a BMP, a JPEG, a phone photo stored on its
# side and a HEIC typed into the dialog show at 100 %, pixel for pixel as
# independent decoders give them.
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

# The same JPEG with an EXIF block saying it is stored turned (orientation 6)
# shows upright, 149 x 227, as ImageMagick's -auto-orient turns it.
{
    head -c 2 "$TESTDATA/jpeg/testorig.jpg"
    printf '\xff\xe1\x00\x22Exif\x00\x00II*\x00\x08\x00\x00\x00\x01\x00'
    printf '\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
    tail -c +3 "$TESTDATA/jpeg/testorig.jpg"
} >"$WORK/portrait.jpg"
start_app
open_file "$WORK/portrait.jpg"
screenshot "$WORK/portrait-shot.png"
stop_app
crop_shown "$WORK/portrait-shot.png" 149x227 "$WORK/portrait-shown.png"
convert "$WORK/portrait.jpg" -auto-orient "$WORK/portrait-ref.png"
differing=$(pixels_differing "$WORK/portrait-shown.png" "$WORK/portrait-ref.png")
[ "$differing" = "0" ] || fail "the turned photo shows $differing pixels unlike ImageMagick's upright decode"

# A HEIC made by heif-enc; heif-convert decodes the reference.
heif-enc -q 70 "$TESTDATA/jpeg/testorig.jpg" -o "$WORK/photo.heic" >/dev/null
start_app
open_file "$WORK/photo.heic"
screenshot "$WORK/heic-shot.png"
stop_app
crop_shown "$WORK/heic-shot.png" 227x149 "$WORK/heic-shown.png"
heif-convert "$WORK/photo.heic" "$WORK/heic-ref.png" >/dev/null
differing=$(pixels_differing "$WORK/heic-shown.png" "$WORK/heic-ref.png")
[ "$differing" = "0" ] || fail "the HEIC shows $differing pixels unlike heif-convert's decode"
echo "PASS"
