# File > Save As of a pasted cut, then the wallpaper commands, with GIO's
# keyfile backend in a folder of the test's own standing in for the desktop.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/transfer_lib.sh"

export GSETTINGS_BACKEND=keyfile
export XDG_CONFIG_HOME=$WORK/config
# GNOME named: with no desktop named, an X11 display is a bare window manager.
export XDG_CURRENT_DESKTOP=GNOME
KEYFILE=$XDG_CONFIG_HOME/glib-2.0/settings/keyfile

# A folder nobody may write into, root included: immutable where the file
# system allows it, else without write permission.
LOCKED=$WORK/locked
mkdir "$LOCKED"
chattr +i "$LOCKED" 2>/dev/null || chmod a-w "$LOCKED"
touch "$LOCKED/probe" 2>/dev/null && fail "cannot make a folder that refuses files here"
trap 'chattr -i "$LOCKED" 2>/dev/null; stop_serving_clipboard; cleanup' EXIT

# One line of the keyfile's background group: key='value'.
background_value() {
    sed -n '/^\[org\/gnome\/desktop\/background\]/,/^\[/p' "$KEYFILE" 2>/dev/null | sed -n "s/^$1=//p"
}

# Whether the keyfile holds this value: background_is KEY VALUE.
background_is() {
    [ "$(background_value "$1")" = "$2" ]
}

# Waits for the desktop settings to hold the value, which Pictrim writes
# after the menu has closed: expect_background KEY VALUE WHAT.
expect_background() {
    poll 10 background_is "$1" "$2" || fail "$3: $(cat "$KEYFILE" 2>&1)"
}

# File > Save As with a name typed into the dialog; the entry stays as it is.
save_as() {
    menu f a
    enter_in_dialog "$SAVE_DIALOG" "$1"
}

# Whether File > Save has written cut.bmp again or shown an error box.
saved_or_refused() {
    [ "$(stat -c %Y "$WORK/out/cut.bmp")" -gt 946771200 ] || window_count_is '^Pictrim$' 2
}

make_photo "$WORK/photo.jpg"
mkdir "$WORK/out"

# Open, a 640*480 frame, copy, paste; Save As "cut" on the bitmap entry.
start_app
open_file "$WORK/photo.jpg"
refocus
full_screen_preset 1
menu e c
menu e p
save_as "$WORK/out/cut"
refocus
poll 10 test -f "$WORK/out/cut.bmp" || fail "Save As did not write cut.bmp: $(ls "$WORK/out")"
[ "$(size_of "BMP:$WORK/out/cut.bmp")" = "640x480" ] || fail "cut.bmp is $(size_of "BMP:$WORK/out/cut.bmp")"
djpeg_region "$WORK/photo.jpg" 640x480+160+80 "$WORK/cut-ref.png"
differing=$(pixels_differing "BMP:$WORK/out/cut.bmp" "$WORK/cut-ref.png")
[ "$differing" = "0" ] || fail "cut.bmp differs from djpeg's region in $differing pixels (outline pixels?)"

# The wallpaper: centred, then tiled, each with the file's URI.
menu f w
expect_background picture-options "'centered'" "centred gave"
expect_background picture-uri "'file://$WORK/out/cut.bmp'" "the picture"
expect_background picture-uri-dark "'file://$WORK/out/cut.bmp'" "dark mode"
menu f t
expect_background picture-options "'wallpaper'" "tiled gave"

# Save As into the locked folder: the error box, and the document keeps its
# name, which File > Save then writes to again without a word.
save_as "$LOCKED/cut"
wait_window_count '^Pictrim$' 2 || fail "no error box for the locked folder"  # the box has the program's title
wait_error_box_focus
keys Return
wait_window_count '^Pictrim$' 1 || fail "Enter did not close the error box"
refocus
[ -z "$(ls -A "$LOCKED")" ] || fail "something was written into the locked folder"
touch -d '2000-01-01' "$WORK/out/cut.bmp"
menu f s
poll 10 saved_or_refused || fail "File > Save neither wrote cut.bmp nor showed an error"
[ "$(count_windows '^Pictrim$')" -eq 1 ] || fail "File > Save failed after the refused Save As"
[ "$(stat -c %Y "$WORK/out/cut.bmp")" -gt 946771200 ] || fail "File > Save did not write cut.bmp again: the name changed"

# A JPEG Save As: djpeg decodes it at the picture's size.
save_as "$WORK/out/cut.jpg"
poll 10 test -f "$WORK/out/cut.jpg" || fail "Save As did not write cut.jpg: $(ls "$WORK/out")"
djpeg -pnm "$WORK/out/cut.jpg" >"$WORK/cut-decoded.ppm" || fail "djpeg cannot decode cut.jpg"
[ "$(size_of "$WORK/cut-decoded.ppm")" = "640x480" ] || fail "cut.jpg decodes at $(size_of "$WORK/cut-decoded.ppm")"

# The wallpaper items stay enabled after Save As to a JPEG, also once the
# main window has the focus again: centred now takes the JPEG file.
refocus
menu f w
expect_background picture-uri "'file://$WORK/out/cut.jpg'" "after Save As cut.jpg"
stop_app
echo "PASS"
