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
    sed -n '/^\[org\/gnome\/desktop\/background\]/,/^\[/p' "$KEYFILE" | sed -n "s/^$1=//p"
}

# File > Save As with a name typed into the dialog; the entry stays as it is.
save_as() {
    keys alt+f a
    wait_window "$SAVE_DIALOG" >/dev/null || fail "the save dialog did not appear"
    sleep 0.3
    xdotool type --delay 50 "$1"
    keys Return
    wait_window_gone "$SAVE_DIALOG"
    sleep 0.5
}

make_photo "$WORK/photo.jpg"
mkdir "$WORK/out"

# Open, a 640*480 frame, copy, paste; Save As "cut" on the bitmap entry.
start_app
open_file "$WORK/photo.jpg"
refocus
full_screen_preset 1
keys alt+e c alt+e p
save_as "$WORK/out/cut"
refocus
[ -f "$WORK/out/cut.bmp" ] || fail "Save As did not write cut.bmp: $(ls "$WORK/out")"
[ "$(size_of "BMP:$WORK/out/cut.bmp")" = "640x480" ] || fail "cut.bmp is $(size_of "BMP:$WORK/out/cut.bmp")"
djpeg_region "$WORK/photo.jpg" 640x480+160+80 "$WORK/cut-ref.png"
differing=$(pixels_differing "BMP:$WORK/out/cut.bmp" "$WORK/cut-ref.png")
[ "$differing" = "0" ] || fail "cut.bmp differs from djpeg's region in $differing pixels (outline pixels?)"

# The wallpaper: centred, then tiled, each with the file's URI.
keys alt+f w
[ "$(background_value picture-options)" = "'centered'" ] || fail "centred gave: $(cat "$KEYFILE")"
[ "$(background_value picture-uri)" = "'file://$WORK/out/cut.bmp'" ] || fail "the picture: $(cat "$KEYFILE")"
[ "$(background_value picture-uri-dark)" = "'file://$WORK/out/cut.bmp'" ] || fail "dark mode: $(cat "$KEYFILE")"
keys alt+f t
[ "$(background_value picture-options)" = "'wallpaper'" ] || fail "tiled gave: $(cat "$KEYFILE")"

# Save As into the locked folder: the error box, and the document keeps its
# name, which File > Save then writes to again without a word.
save_as "$LOCKED/cut"
wait_window_count '^Pictrim$' 2 || fail "no error box for the locked folder"  # the box has the program's title
keys Return
wait_window_count '^Pictrim$' 1 || fail "Enter did not close the error box"
refocus
[ -z "$(ls -A "$LOCKED")" ] || fail "something was written into the locked folder"
touch -d '2000-01-01' "$WORK/out/cut.bmp"
keys alt+f s
sleep 0.5
[ "$(count_windows '^Pictrim$')" -eq 1 ] || fail "File > Save failed after the refused Save As"
[ "$(stat -c %Y "$WORK/out/cut.bmp")" -gt 946771200 ] || fail "File > Save did not write cut.bmp again: the name changed"

# A JPEG Save As: djpeg decodes it at the picture's size.
save_as "$WORK/out/cut.jpg"
djpeg -pnm "$WORK/out/cut.jpg" >"$WORK/cut-decoded.ppm" || fail "djpeg cannot decode cut.jpg"
[ "$(size_of "$WORK/cut-decoded.ppm")" = "640x480" ] || fail "cut.jpg decodes at $(size_of "$WORK/cut-decoded.ppm")"

# The wallpaper items stay enabled after Save As to a JPEG, also once the
# main window has the focus again: centred now takes the JPEG file.
refocus
keys alt+f w
[ "$(background_value picture-uri)" = "'file://$WORK/out/cut.jpg'" ] || fail "after Save As cut.jpg: $(cat "$KEYFILE")"
stop_app
echo "PASS"
