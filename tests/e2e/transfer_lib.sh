# Helpers of the clipboard, save and wallpaper tests, sourced after lib.sh.
# Another program, xclip, stands at the other end of the clipboard.

XCLIP_PID=""

# Ends the xclip that serves the clipboard, if one does.
stop_serving_clipboard() {
    end_process "$XCLIP_PID"
    XCLIP_PID=""
}

# Puts data of a type on the clipboard, served by xclip until
# stop_serving_clipboard or until another program takes the clipboard.
serve_on_clipboard() {
    stop_serving_clipboard
    xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
    XCLIP_PID=$!
    wait_until "xclip to offer $1 on the clipboard" 20 clipboard_offers "$1"
}

# Whether the clipboard offers data of this type now.
clipboard_offers() {
    xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qxF "$1"
}

# The clipboard's picture as PNG, read while Pictrim still runs. When Pictrim
# already owned the clipboard, it answers only once the command before is done.
clipboard_png() {
    wait_until "the clipboard to offer a PNG" 20 clipboard_offers image/png
    xclip -selection clipboard -t image/png -o >"$1" || fail "the clipboard holds no picture"
}

# Gives the main window the focus back after a dialog or an error box
# (without a window manager nobody else does).
refocus() {
    xdotool windowfocus --sync "$WID"
}

# A picture's size as WxH.
size_of() {
    identify -format '%wx%h' "$1"
}

# A 960 x 640 JPEG cut from a real photograph, written at quality 90.
make_photo() {
    convert "$STORM_PHOTO" -resize 960x640 ppm:- | cjpeg -quality 90 >"$1"
}

# Area > full-screen size > the preset with that access key (1 = 640*480 ... 5 = 1280*1024).
full_screen_preset() {
    menu a f "$1"
}

# Drags with the left button over the picture of the first document window,
# from picture pixel (X, Y) by (DX, DY) screen pixels. The pointer's events
# reach Pictrim in order, before any key pressed after.
left_drag() {
    local origin=${ORIGIN#+}
    local x=$((${origin%%+*} + $1)) y=$((${origin##*+} + $2))
    xdotool mousemove --sync "$x" "$y" mousedown 1
    xdotool mousemove --sync $((x + $3 / 2)) $((y + $4 / 2))
    xdotool mousemove --sync $((x + $3)) $((y + $4)) mouseup 1
}

# The region W x H at (X, Y) of djpeg's decode of a JPEG, as a PNG.
djpeg_region() {
    djpeg -pnm "$1" | convert - -crop "$2" +repage "$3"
}
