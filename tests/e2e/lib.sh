# Shared helpers for the end-to-end tests, sourced by each tests/e2e/*_test.sh.
# The test runs under xvfb-run (no window manager); $1 is the pictrim binary.
# Pictrim is driven with xdotool like a person would, and looked at with
# ImageMagick screenshots.
set -euo pipefail

APP=${1:?usage: $0 path/to/pictrim}
APP=$(realpath "$APP")
TESTDATA=${PICTRIM_TESTDATA:?PICTRIM_TESTDATA names the test-data folder}
SOURCE_DIR=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
WORK=$(mktemp -d)
# A lock folder of our own: a Pictrim the developer runs does not count.
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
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

# The id of the first visible window whose title matches the pattern,
# waiting up to 20 seconds for it.
wait_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -1
}

# How many visible windows have a title matching the pattern now.
count_windows() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}

# Waits until no visible window has a title matching the pattern.
wait_window_gone() {
    for _ in $(seq 100); do
        [ "$(count_windows "$1")" -eq 0 ] && return 0
        sleep 0.1
    done
    fail "window '$1' is still there"
}

# Starts Pictrim (optionally another binary) and focuses its main window; sets APP_PID and WID.
start_app() {
    "${1:-$APP}" &
    APP_PID=$!
    WID=$(wait_window '^Pictrim$') || fail "the main window did not appear"
    [ -n "$WID" ] || fail "the main window did not appear"
    xdotool windowfocus --sync "$WID"
    sleep 0.5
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

# Presses keys one after another, as xdotool names them (alt+f, o, Return).
keys() {
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.3
    done
}

# File > Open by its access keys, the full path typed into the dialog.
open_file() {
    keys alt+f o
    wait_window "$OPEN_DIALOG" >/dev/null || fail "the open dialog did not appear"
    sleep 0.3
    xdotool type --delay 50 "$1"
    keys Return
    wait_window_gone "$OPEN_DIALOG"
    sleep 0.5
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

# Where the first document window shows the top left of its picture: opens a
# magenta bitmap in a fresh Pictrim and finds it on the screen. Sets ORIGIN to +X+Y.
find_picture_origin() {
    convert -size 64x48 xc:'#FF00FF' "BMP3:$WORK/calibrate.bmp"
    start_app
    open_file "$WORK/calibrate.bmp"
    screenshot "$WORK/calibrate.png"
    stop_app
    local box
    box=$(box_of_colour "$WORK/calibrate.png" '#FF00FF')
    [ "${box%%+*}" = "64x48" ] || fail "the calibration picture shows as $box, not 64x48 at 100 %"
    ORIGIN="+${box#*+}"
}

# Crops the picture's area from a screenshot: crop_shown SHOT WxH OUT.
crop_shown() {
    convert "$1" -crop "$2$ORIGIN" +repage "$3"
}
