# Help > How to use and Help > About Pictrim start the text viewer detached
# with the bare file name inside the help folder: the source tree's for the
# built program, the installed tree's for an installed one. A stand-in
# xdg-open on the search path writes down where and with what it ran.
# The install also puts the icon and the desktop entry in their places.
source "$(dirname "$0")/lib.sh"

mkdir "$WORK/bin"
cat >"$WORK/bin/xdg-open" <<'VIEWER'
#!/bin/sh
echo "$PWD|$*" >>"$LAUNCH_LOG"
VIEWER
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH" LAUNCH_LOG="$WORK/launches"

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
    share/icons/hicolor/32x32/apps/pictrim.png share/applications/pictrim.desktop; do
    [ -f "$WORK/inst/$installed" ] || fail "not installed: $installed"
done
grep -qx 'Categories=Graphics;2DGraphics;RasterGraphics;' "$WORK/inst/share/applications/pictrim.desktop" \
    || fail "the desktop entry is not in the Graphics category"
[ "$(identify -format '%wx%h' "$WORK/inst/share/icons/hicolor/32x32/apps/pictrim.png")" = "32x32" ] \
    || fail "the installed icon is not 32 x 32"

expected="$WORK/inst/share/pictrim/help|howto.txt
$WORK/inst/share/pictrim/help|readme.txt"
actual=$(help_launches "$WORK/inst/bin/pictrim")
[ "$actual" = "$expected" ] || fail "installed program: the viewer saw '$actual', not '$expected'"
echo "PASS"
