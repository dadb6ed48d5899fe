# Help > How to use and Help > About Pictrim start the text viewer
# with the bare file name inside the help folder: the source tree's for the
# built program, the installed tree's for an installed one. A stand-in
# xdg-open on the search path writes down where and with what it ran. Where
# the text cannot be handed to a viewer (xdg-open fails, or the desktop's
# program for plain text runs in a terminal) the program shows it in a
# window of its own.
# The install also puts the icon and the desktop entry in their places.
source "$(dirname "$0")/lib.sh"

mkdir "$WORK/bin"
cat >"$WORK/bin/xdg-open" <<'VIEWER'
#!/bin/sh
echo "$PWD|$*" >>"$LAUNCH_LOG"
exit "${VIEWER_STATUS:-0}"
VIEWER
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH" LAUNCH_LOG="$WORK/launches"

# The desktop's program for plain text, as its settings name it; with
# Terminal=true it runs in a terminal, as vim does: set_text_program true|false.
mkdir -p "$WORK/data/applications" "$WORK/config"
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
printf '[Default Applications]\ntext/plain=pictrim-test-text.desktop\n' >"$WORK/config/mimeapps.list"
set_text_program() {
    printf '[Desktop Entry]\nType=Application\nName=Text\nExec=true %%f\nMimeType=text/plain;\nTerminal=%s\n' "$1" \
        >"$WORK/data/applications/pictrim-test-text.desktop"
}
set_text_program false

launched_twice() {
    [ "$(wc -l <"$LAUNCH_LOG")" -ge 2 ]
}

# Runs both help commands in the given binary; prints what the viewer saw.
help_launches() {
    : >"$LAUNCH_LOG"
    start_app "$1"
    menu h h
    xdotool windowfocus --sync "$WID"
    menu h k
    wait_until "the viewer to start twice" 10 launched_twice
    stop_app
    cat "$LAUNCH_LOG"
}

expected="$SOURCE_DIR/src/resources/help|howto.txt
$SOURCE_DIR/src/resources/help|readme.txt"
actual=$(help_launches "$APP")
[ "$actual" = "$expected" ] || fail "built program: the viewer saw '$actual', not '$expected'"

cmake --install "${PICTRIM_BUILD_DIR:?}" --prefix "$WORK/inst" >/dev/null
for installed in bin/pictrim share/pictrim/help/howto.txt share/pictrim/help/readme.txt \
    share/pictrim/help/howto-en.txt share/pictrim/help/readme-en.txt \
    share/icons/hicolor/32x32/apps/pictrim.png share/applications/example.pictrim.Pictrim.desktop; do
    [ -f "$WORK/inst/$installed" ] || fail "not installed: $installed"
done
grep -qx 'Categories=Graphics;2DGraphics;RasterGraphics;' "$WORK/inst/share/applications/example.pictrim.Pictrim.desktop" \
    || fail "the desktop entry is not in the Graphics category"
[ "$(identify -format '%wx%h' "$WORK/inst/share/icons/hicolor/32x32/apps/pictrim.png")" = "32x32" ] \
    || fail "the installed icon is not 32 x 32"

expected="$WORK/inst/share/pictrim/help|howto.txt
$WORK/inst/share/pictrim/help|readme.txt"
actual=$(help_launches "$WORK/inst/bin/pictrim")
[ "$actual" = "$expected" ] || fail "installed program: the viewer saw '$actual', not '$expected'"

launches_are() {
    [ "$(wc -l <"$LAUNCH_LOG")" -eq "$1" ]
}

# Shows both help texts in the program's own windows, each once however
# often asked for, after xdg-open was tried the given number of times:
# help_windows DESCRIPTION LAUNCHES.
help_windows() {
    : >"$LAUNCH_LOG"
    start_app
    local item name
    for item in h k h; do
        menu h "$item"
        [ "$item" = h ] && name=howto.txt || name=readme.txt
        wait_window "^${name//./\\.}\$" >/dev/null || fail "$1: no window shows $name"
        xdotool windowfocus --sync "$WID"
    done
    wait_until "xdg-open to be tried $2 times" 10 launches_are "$2"
    sleep 0.5  # the last failure's window, were it a second one
    [ "$(count_windows '^howto\.txt$')" -eq 1 ] || fail "$1: $(count_windows '^howto\.txt$') windows show howto.txt"
    for window in $(xdotool search --onlyvisible --name '^(howto|readme)\.txt$'); do
        [ "$(xdotool getwindowpid "$window")" = "$APP_PID" ] || fail "$1: another program shows the text"
    done
    stop_app
}

VIEWER_STATUS=3 help_windows "xdg-open failing" 3
set_text_program true
help_windows "a terminal program for plain text" 0
echo "PASS"
