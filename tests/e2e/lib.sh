# Shared helpers for the end-to-end tests, sourced by each tests/e2e/*_test.sh.
# The test runs under xvfb-run (no window manager); $1 is the pictrim binary.
# Pictrim is driven with xdotool like a person would, and looked at with
# ImageMagick screenshots.
set -euo pipefail

APP=${1:?usage: $0 path/to/pictrim}
APP=$(realpath "$APP")
SOURCE_DIR=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
# The BMP Suite and libjpeg's test pictures (README.md, Test data).
TESTDATA=${PICTRIM_TESTDATA:-$SOURCE_DIR/../shared/testdata}
# A photograph of Debian's mate-backgrounds, 1920 x 1280.
STORM_PHOTO=/usr/share/backgrounds/mate/nature/Storm.jpg
WORK=$(mktemp -d)
# A lock folder of our own: a Pictrim the developer runs does not count.
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Settings of our own, beside the lock: what the developer's Pictrim
# remembers does not count, and what a test leaves is not remembered by the
# next one.
export XDG_CONFIG_HOME=$XDG_RUNTIME_DIR/config
# The program speaks English where the user's language is English, and
# Japanese everywhere else: the tests read its Japanese texts whatever the
# tester's own language, and those of the English interface name theirs.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
APP_PID=""
WID=""
# The file dialogs' titles: Qt's own, in its Japanese texts.
OPEN_DIALOG='^開く$'
SAVE_DIALOG='^名前を付けて保存$'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cleanup() {
    stop_app
    rm -rf "$WORK"
}
trap cleanup EXIT

# Ends a test that reads PART of the test-data folder (bmpsuite, jpeg) as
# skipped, with exit status 77, where the folder lacks it: needs_test_data PART
needs_test_data() {
    [ -d "$TESTDATA/$1" ] && return 0
    local what=$1
    case $1 in
    bmpsuite) what="the BMP Suite" ;;
    jpeg) what="libjpeg's test pictures" ;;
    esac
    echo "SKIP: needs $what: set PICTRIM_TESTDATA to the test-data folder holding $1/ (not in $TESTDATA)"
    exit 77
}

# Runs COMMAND again every 0.1 s until it succeeds, for at most TIMEOUT
# seconds; false if it never does: poll TIMEOUT COMMAND...
poll() {
    local end=$((${EPOCHREALTIME//[^0-9]/} + $1 * 1000000))
    shift
    until "$@"; do
        [ "${EPOCHREALTIME//[^0-9]/}" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# Waits for COMMAND to succeed, or fails naming what was awaited:
# wait_until DESCRIPTION TIMEOUT COMMAND...
wait_until() {
    poll "${@:2}" || fail "waited $2 s for $1"
}

# The id of the first visible window whose title matches the pattern; false if none.
first_window() {
    local found
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) || return 1
    echo "${found%%$'\n'*}"
}

# The id of the first visible window whose title matches the pattern,
# waiting up to 20 seconds for it.
wait_window() {
    poll 20 first_window "$1"
}

# How many visible windows have a title matching the pattern now.
count_windows() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}

window_count_is() {
    [ "$(count_windows "$1")" -eq "$2" ]
}

# Waits up to 10 seconds until N visible windows have a title matching the
# pattern; false if they never do.
wait_window_count() {
    poll 10 window_count_is "$1" "$2"
}

# Waits until no visible window has a title matching the pattern.
wait_window_gone() {
    wait_until "window '$1' to close" 20 window_count_is "$1" 0
}

has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Waits until the window of this id has the keyboard focus, which a dialog
# takes when it opens: keys sent before would go to the window behind it.
wait_focus() {
    wait_until "$2 to take the keyboard focus" 20 has_focus "$1"
}

error_box_has_focus() {
    local focused
    focused=$(xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$focused" != "$WID" ] && [ "$(xdotool getwindowname "$focused")" = Pictrim ]
}

# Waits until the error box (a second window with the program's title) has
# the keyboard focus, so that Enter reaches it.
wait_error_box_focus() {
    wait_until "the error box to take the keyboard focus" 20 error_box_has_focus
}

# Whether the main window has been drawn: its bottom left corner no longer
# shows the black of the bare screen.
main_window_drawn() {
    local corner
    corner=$(import -window "$WID" miff:- | convert - -gravity southwest -crop 1x1+4+4 +repage -depth 8 -format '%[hex:p{0,0}]' info:)
    [ -n "$corner" ] && [ "$corner" != 000000 ]
}

# Starts Pictrim (optionally another binary) and focuses its main window once
# it is drawn; sets APP_PID and WID.
start_app() {
    "${1:-$APP}" &
    APP_PID=$!
    WID=$(wait_window '^Pictrim$') || fail "the main window did not appear"
    xdotool windowfocus --sync "$WID"
    wait_until "the main window to be drawn" 20 main_window_drawn
}

# Ends the background process of the given PID, if it still runs.
end_process() {
    if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
        kill "$1"
        wait "$1" 2>/dev/null || true
    fi
}

# Ends Pictrim if it still runs.
stop_app() {
    end_process "$APP_PID"
    APP_PID=""
}

# Presses keys one after another, as xdotool names them (Tab, shift+Left,
# Return). The X server hands them to the focused window in order, so keys
# that stay in one window need no pause between them.
keys() {
    xdotool key --clearmodifiers "$@"
}

# How many popups Pictrim shows now (menus, a file name's completions): its
# windows that bypass the window manager. (A tooltip would count too: the
# pointer is not left on a button while menus are used. The window type does
# not tell: Qt marks a menu shown again as a normal window.)
open_popups() {
    local window count=0
    for window in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
        xwininfo -id "$window" 2>/dev/null | grep -q 'Override Redirect State: yes' && count=$((count + 1))
    done
    echo "$count"
}

popups_open_are() {
    [ "$(open_popups)" -eq "$1" ]
}

# Waits until Pictrim shows N popups: wait_popups N WHAT.
wait_popups() {
    wait_until "$2" 20 popups_open_are "$1"
}

# A menu by its access keys: alt and the menu's key, then the keys that open
# its submenus and the item's key; menu a f 3 is Area > Full screen size >
# 1024*768. Each key waits for the menu it opens, the item's key for all of
# them to close (a disabled item leaves them open).
menu() {
    keys "alt+$1"
    wait_popups 1 "the menu alt+$1 to open"
    shift
    local depth=1
    while [ $# -gt 1 ]; do
        keys "$1"
        depth=$((depth + 1))
        wait_popups "$depth" "the submenu $1 to open"
        shift
    done
    keys "$1"
    wait_popups 0 "the menus to close after the item $1"
}

# Types a name into the file dialog that just opened and takes it:
# enter_in_dialog TITLE-PATTERN NAME.
enter_in_dialog() {
    local dialog
    dialog=$(wait_window "$1") || fail "the dialog '$1' did not appear"
    wait_focus "$dialog" "the dialog '$1'"
    xdotool type --delay 50 "$2"
    keys Return
    wait_window_gone "$1"
    wait_popups 0 "the completions of the typed name to close"
}

# File > Open by its access keys, the full path typed into the dialog.
open_file() {
    menu f o
    enter_in_dialog "$OPEN_DIALOG" "$1"
}

screenshot() {
    import -window root "$1"
}

# The bounding box (WxH+X+Y) of the pixels of exactly this colour in a picture.
box_of_colour() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%@' info:
}

# The number of pixels that differ between two pictures of the same size.
pixels_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

calibration_shown() {
    screenshot "$WORK/calibrate.png"
    CALIBRATION_BOX=$(box_of_colour "$WORK/calibrate.png" '#FF00FF')
    [ "${CALIBRATION_BOX%%+*}" = "64x48" ]
}

# Where the first document window shows the top left of its picture: opens a
# magenta bitmap in a fresh Pictrim and finds it on the screen. Sets ORIGIN to +X+Y.
find_picture_origin() {
    convert -size 64x48 xc:'#FF00FF' "BMP3:$WORK/calibrate.bmp"
    start_app
    open_file "$WORK/calibrate.bmp"
    poll 20 calibration_shown || fail "the calibration picture shows as $CALIBRATION_BOX, not 64x48 at 100 %"
    stop_app
    ORIGIN="+${CALIBRATION_BOX#*+}"
}

# Crops the picture's area from a screenshot: crop_shown SHOT WxH OUT.
crop_shown() {
    convert "$1" -crop "$2$ORIGIN" +repage "$3"
}

# Whether the first document window shows exactly this picture now:
# shows_picture WxH REFERENCE. Leaves the screenshot in $WORK/shot.png and the
# number of pixels unlike the reference in DIFFERING.
shows_picture() {
    screenshot "$WORK/shot.png"
    crop_shown "$WORK/shot.png" "$1" "$WORK/shown.png"
    DIFFERING=$(pixels_differing "$WORK/shown.png" "$2")
    [ "$DIFFERING" = 0 ]
}
