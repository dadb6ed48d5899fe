# File > Save As twice in one session, the name typed into the dialog each
# time: each file is written under exactly the name typed, and nothing else
# is written anywhere. The second name holds a double quote, which Qt's own
# dialog would read as the start of a list of quoted names.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/transfer_lib.sh"

OUT=$WORK/out
mkdir "$OUT"
# A picture of 8 bits per pixel with an odd width.
convert "$STORM_PHOTO" -resize '227x149!' -colors 256 -type palette BMP3:"$WORK/picture.bmp"

# The picture's pixels are in the file of this name: saved_as NAME.
saved_as() {
    [ -f "$OUT/$1" ] || fail "nothing was saved as '$1': $(ls -A "$OUT")"
    local differing
    differing=$(pixels_differing "BMP:$OUT/$1" "BMP:$WORK/picture.bmp")
    [ "$differing" = "0" ] || fail "'$1' differs from the picture in $differing pixels"
}

# The dialog starts in the folder the program was started in.
cd "$OUT"
start_app
open_file "$WORK/picture.bmp"
refocus
menu f a
enter_in_dialog "$SAVE_DIALOG" "$OUT/first.bmp"
refocus
wait_until "first.bmp to be written" 10 test -f "$OUT/first.bmp"
menu f a
enter_in_dialog "$SAVE_DIALOG" 'a"b.bmp'
refocus
wait_until "a\"b.bmp to be written" 10 test -f "$OUT/a\"b.bmp"
stop_app

saved_as first.bmp
saved_as 'a"b.bmp'
[ "$(ls -A "$OUT" | wc -l)" -eq 2 ] || fail "other files were written: $(ls -A "$OUT")"
written_elsewhere=$(find "$WORK" -newer "$WORK/picture.bmp" -type f ! -path "$OUT/*" ! -path "$XDG_RUNTIME_DIR/*")
[ -z "$written_elsewhere" ] || fail "files were written elsewhere: $written_elsewhere"
echo "PASS"
