# Pictrim on Wayland, under a headless sway started by the test: menus by
# their access keys (typed with wtype), Paste from wl-copy, Copy read back
# by wl-paste, Save As through the dialog, and the wallpaper through sway's
# IPC, read back from grim's screenshots of the output; a file saved over
# and set again shows its new picture; with sway out of reach, the error box
# and the program goes on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/transfer_lib.sh"
source "$(dirname "$0")/wallpaper_lib.sh"

unset DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=wayland
SWAY_PID=""
COPY_PID=""
trap 'stop_app; end_process "$COPY_PID"; end_process "$SWAY_PID"; cleanup' EXIT

sway_user

# Pictrim's windows float small in the top left corner, out of the way of
# the pixels looked at.
cat >"$WORK/sway.conf" <<'CONF'
output * bg #000000 solid_color
for_window [app_id="pictrim"] floating enable, resize set 600 340, move position 0 0
CONF
chmod 644 "$WORK/sway.conf"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_sway_user[@]}" sway -c "$WORK/sway.conf" >"$WORK/sway.log" 2>&1 &
SWAY_PID=$!
sway_sockets() {
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -1 || true)
    WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && ls wayland-? 2>/dev/null | head -1 || true)
    [ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ]
}
poll 10 sway_sockets || fail "sway did not start: $(cat "$WORK/sway.log")"
export SWAYSOCK WAYLAND_DISPLAY

take_shot() {
    grim "$WORK/shot.png"
}
take_shot
W=$(identify -format '%w' "$WORK/shot.png")
H=$(identify -format '%h' "$WORK/shot.png")

# How many windows sway has with this title (given as ^TITLE$ or plain).
sway_windows() {
    local title=${1#^}
    swaymsg -t get_tree | grep -c "\"name\": \"${title%\$}\"" || true
}

sway_windows_are() {
    [ "$(sway_windows "$1")" -eq "$2" ]
}

# Waits up to 20 seconds until sway has N windows with this title.
wait_sway_windows() {
    poll 20 sway_windows_are "$1" "$2" ||
        fail "sway has $(sway_windows "$1") windows named '$1', not $2 ($(tail -3 "$WORK/app.log" 2>/dev/null))"
}

# Whether sway's focused window has this title (given as ^TITLE$).
sway_focused_is() {
    swaymsg -q "[title=\"$1\" con_id=__focused__] nop" 2>/dev/null
}

# Gives the keyboard focus to the window with this title, and waits until sway
# has given it.
sway_focus() {
    swaymsg -q "[title=\"$1\"] focus"
    wait_until "sway to focus the window '$1'" 20 sway_focused_is "$1"
}

# Alt and a menu's access key, then an item's key: menu f w. Each wtype
# brings a new keyboard, which the program takes up only a moment later:
# keys sent before that are lost (the menu never opens, Copy never runs), so
# wtype waits before its first key. A menu that opens is not among sway's
# windows, so nothing tells when the item's key may follow: wtype waits. Its
# keyboard stays a while after the keys: when it goes, the window loses the
# keyboard focus, and a window without it cannot take the clipboard.
menu() {
    sway_focus '^Pictrim$'
    wtype -s 500 -M alt -k "$1" -m alt -s 600 -k "$2" -s 1000
}

# Whether the clipboard offers data of this type now.
wl_clipboard_offers() {
    wl-paste --list-types 2>/dev/null | grep -qxF "$1"
}

# Types a file name into the dialog titled $1 and takes it.
enter_name() {
    wait_sway_windows "$1" 1
    sway_focus "$1"
    wtype -s 500 "$2" -s 300 -k Return -s 500
    wait_sway_windows "$1" 0
}

# Starts Pictrim; with an argument, it is Pictrim's SWAYSOCK.
start_wayland_app() {
    SWAYSOCK=${1:-$SWAYSOCK} "$APP" 2>>"$WORK/app.log" &
    APP_PID=$!
    wait_sway_windows Pictrim 1
    sway_focus '^Pictrim$'
}

# Paste a picture another program offers: its two halves on the screen.
two_halves magenta cyan "$WORK/offered.bmp"
convert "$WORK/offered.bmp" "$WORK/offered.png"
wl-copy --foreground --type image/png <"$WORK/offered.png" &
COPY_PID=$!
start_wayland_app
menu e p
end_process "$COPY_PID"
left_half_shown() {
    take_shot
    box=$(box_of_colour "$WORK/shot.png" '#FF00FF' 2>/dev/null)
    [ "${box%%+*}" = "32x48" ]
}
poll 10 left_half_shown || fail "the pasted picture's left half shows as $box"
IFS=+ read -r _ x y <<<"$box"
[ "$(shot_colour $((x + 48)) $((y + 24)))" = C ] || fail "the pasted picture's right half is not beside its left half"

# Save As, then the saved picture as the wallpaper, centred and tiled.
menu f a
enter_name "$SAVE_DIALOG" "$WORK/wall.bmp"
poll 10 test -f "$WORK/wall.bmp" || fail "Save As did not write wall.bmp"
chmod 644 "$WORK/wall.bmp"
menu f w
check_centred "$W" "$H" M C
menu f t
check_tiled "$W" "$H" M C

# Saved over by another program, and set again.
two_halves lime yellow "$WORK/wall.bmp"
chmod 644 "$WORK/wall.bmp"
menu f t
check_tiled "$W" "$H" G Y
stop_app

# sway out of reach: the error box, and the program goes on.
start_wayland_app "$WORK/gone.sock"
menu f o
enter_name "$OPEN_DIALOG" "$WORK/wall.bmp"

# Copy the whole picture: wl-paste takes exactly its pixels as PNG.
menu e c
poll 10 wl_clipboard_offers image/png || fail "after Copy the clipboard offers no PNG ($(wl-paste --list-types 2>&1 | head -3))"
wl-paste --type image/png >"$WORK/copied.png" || fail "after Copy the clipboard offers no PNG ($(wl-paste --list-types 2>&1 | head -3))"
differing=$(compare -metric AE "$WORK/wall.bmp" "$WORK/copied.png" null: 2>&1) || true
[ "$differing" = 0 ] || fail "the copied picture differs from the opened one in $differing pixels"

menu f w
wait_sway_windows Pictrim 2
wtype -s 500 -k Return -s 500
wait_sway_windows Pictrim 1
kill -0 "$APP_PID" || fail "the program ended after the failure"
check_tiled "$W" "$H" G Y
stop_app
echo "PASS"
