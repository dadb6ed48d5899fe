# File > Open by the keyboard: a BMP, a JPEG, a phone photo stored on its
# side and a HEIC typed into the dialog show at 100 %, pixel for pixel as
# independent decoders give them.
source "$(dirname "$0")/lib.sh"
needs_test_data jpeg

find_picture_origin

# Opens the file in a fresh Pictrim and waits for it to show exactly the
# reference: expect_shown FILE WxH REFERENCE WHAT DECODER.
expect_shown() {
    start_app
    open_file "$1"
    poll 20 shows_picture "$2" "$3" || fail "$4 shows $DIFFERING pixels unlike $5"
    stop_app
}

# A 227 x 149 bitmap of 8 bits with a palette; ImageMagick decodes the reference.
convert "$TESTDATA/jpeg/testimg.bmp" "$WORK/bmp-ref.png"
expect_shown "$TESTDATA/jpeg/testimg.bmp" 227x149 "$WORK/bmp-ref.png" "the bitmap" "ImageMagick's decode"

# A 227 x 149 JPEG; djpeg decodes the reference.
djpeg -pnm "$TESTDATA/jpeg/testorig.jpg" >"$WORK/jpeg-ref.ppm"
expect_shown "$TESTDATA/jpeg/testorig.jpg" 227x149 "$WORK/jpeg-ref.ppm" "the JPEG" "djpeg's decode"

# The same JPEG with an EXIF block saying it is stored turned (orientation 6)
# shows upright, 149 x 227, as ImageMagick's -auto-orient turns it.
{
    head -c 2 "$TESTDATA/jpeg/testorig.jpg"
    printf '\xff\xe1\x00\x22Exif\x00\x00II*\x00\x08\x00\x00\x00\x01\x00'
    printf '\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
    tail -c +3 "$TESTDATA/jpeg/testorig.jpg"
} >"$WORK/portrait.jpg"
convert "$WORK/portrait.jpg" -auto-orient "$WORK/portrait-ref.png"
expect_shown "$WORK/portrait.jpg" 149x227 "$WORK/portrait-ref.png" "the turned photo" "ImageMagick's upright decode"

# A HEIC made by heif-enc; heif-convert decodes the reference.
heif-enc -q 70 "$TESTDATA/jpeg/testorig.jpg" -o "$WORK/photo.heic" >/dev/null
heif-convert "$WORK/photo.heic" "$WORK/heic-ref.png" >/dev/null
expect_shown "$WORK/photo.heic" 227x149 "$WORK/heic-ref.png" "the HEIC" "heif-convert's decode"
echo "PASS"
