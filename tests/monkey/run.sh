#!/usr/bin/env bash
# A random user: drives the real program under Xvfb for SECONDS with a
# sequence of actions drawn from SEED (bash's generator, so a seed replays
# the same actions): menu commands by their access keys, toolbar clicks,
# drags with the left, right and both buttons at every zoom, switching,
# closing and minimising windows, Open of test files and hostile files,
# Paste of pictures and text another program (xclip) offers, Save As into
# folders that take the file and folders that refuse it, and the wallpaper
# commands with GIO's keyfile backend. Each action is printed before it runs.
#
# The program should be a sanitizer build (the default, build-sanitize's):
# any sanitizer report, a crash, a leak at exit, or a program that no longer
# answers ends the run with a failure naming the seed and the last action.
#
#   tests/monkey/run.sh SECONDS SEED [path/to/pictrim]
set -euo pipefail
seconds=${1:?usage: $0 SECONDS SEED [path/to/pictrim]}
seed=${2:?usage: $0 SECONDS SEED [path/to/pictrim]}
here=$(realpath "$(dirname "$0")")
app=$(realpath "${3:-$here/../../build-sanitize/pictrim}")
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$seconds" "$seed" "$app"
fi
TESTDATA=${PICTRIM_TESTDATA:-$here/../../../shared/testdata}
# The user opens the BMP Suite's and libjpeg's test files; without them the
# run is skipped (exit status 77), as a replay of a seed needs the same files.
for part in bmpsuite jpeg; do
    if [ ! -d "$TESTDATA/$part" ]; then
        echo "SKIP: needs the BMP Suite and libjpeg's test pictures:" \
            "set PICTRIM_TESTDATA to the test-data folder holding bmpsuite/ and jpeg/ (not in $TESTDATA)"
        exit 77
    fi
done

WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/runtime
export GSETTINGS_BACKEND=keyfile
export XDG_CONFIG_HOME=$WORK/config
# The dialogs are found by their Japanese titles, whatever the tester's language.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
unset XDG_CURRENT_DESKTOP
mkdir -m 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:log_path=$WORK/sanitizer"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$WORK/sanitizer"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
APP_PID=""
CLIP_PID=""
WID=""
LAST="start"

# Folders that refuse a file, root included: immutable where the file
# system allows it, else without write permission; and one that is gone.
LOCKED=$WORK/locked
mkdir -p "$LOCKED" "$WORK/out" "$WORK/hostile"
chattr +i "$LOCKED" 2>/dev/null || chmod a-w "$LOCKED"

end_process() {
    if [ -n "$1" ] && kill "$1" 2>/dev/null; then
        wait "$1" 2>/dev/null || true
    fi
}

cleanup() {
    chattr -i "$LOCKED" 2>/dev/null || true
    end_process "$CLIP_PID"
    end_process "$APP_PID"
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL (seed $seed, after: $LAST): $*" >&2
    for report in "$WORK"/sanitizer.*; do
        [ -f "$report" ] && { echo "== $report"; head -c 20000 "$report"; } >&2
    done
    exit 1
}

# --- what the random user works with ----------------------------------------

# Hostile files: empty, cut short, lying about their size, not what their
# name says, a folder with a picture's name, a name that does not exist.
make_hostile_files() {
    local h=$WORK/hostile
    : >"$h/empty.bmp"
    : >"$h/empty.jpg"
    head -c 300 "$TESTDATA/bmpsuite/g/rgb24.bmp" >"$h/cut.bmp"
    head -c 2000 "$TESTDATA/jpeg/testorig.jpg" >"$h/cut.jpg"
    printf 'hello, not a picture\n' >"$h/text.jpg"
    cp "$TESTDATA/jpeg/testorig.jpg" "$h/jpeg-named.bmp"
    cp "$TESTDATA/bmpsuite/g/rgb24.bmp" "$h/bmp-named.jpg"
    mkdir -p "$h/folder.bmp"
    # A header declaring the largest 8-bit picture the bounds allow, no pixels.
    python3 - "$h/huge.bmp" <<'EOF'
import struct, sys
w, h = 65535, 16383
header = struct.pack('<2sIHHI', b'BM', 14 + 40 + 1024, 0, 0, 14 + 40 + 1024)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, 0, 0, 0, 256, 0)
open(sys.argv[1], 'wb').write(header + info + bytes(1024))
EOF
    printf '%s\n' "$h"/* "$h/missing.bmp"
}

# Pictures another program may offer, and text.
make_clipboard_offers() {
    local c=$WORK/clip
    mkdir -p "$c"
    convert -size 97x61 gradient:red-blue "$c/small.png"
    convert -size 1x1 xc:yellow "$c/dot.png"
    convert -size 300x2 xc:'#80FF0080' "$c/translucent.png"
    head -c 100 "$c/small.png" >"$c/corrupt.png"
    head -c 200000 /dev/zero | tr '\0' 'x' >"$c/long.txt"
    echo "just some text" >"$c/short.txt"
}

mapfile -t GOOD_FILES < <(find "$TESTDATA/bmpsuite/g" "$TESTDATA/bmpsuite/q" "$TESTDATA/bmpsuite/b" \
    "$TESTDATA/jpeg" -name '*.bmp' -o -name '*.jpg' | sort)
mapfile -t HOSTILE_FILES < <(make_hostile_files)
make_clipboard_offers

# One of the arguments into PICKED. Random draws stay in this shell: a
# subshell ($(...)) would reseed the generator and the seed would not replay.
pick() {
    local -a all=("$@")
    PICKED=${all[RANDOM % ${#all[@]}]}
}

# --- driving the program -----------------------------------------------------

alive() {
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended (status $(wait "$APP_PID"; echo $?))"
    if compgen -G "$WORK/sanitizer.*" >/dev/null; then fail "a sanitizer reported"; fi
}

refocus() {
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
}

keys() {
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.15
    done
}

# Every window the program shows besides its main window (dialogs, boxes),
# leaving out tooltips: one shows while the pointer rests on a button.
other_windows() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$APP_PID" --name '.' 2>/dev/null); do
        [ "$window" = "$WID" ] && continue
        xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && continue
        echo "$window"
    done
}

# Closes whatever dialog or box is open, as a user pressing Escape would,
# giving a slow (loaded, sanitized) program a minute to answer.
settle() {
    local open
    for i in $(seq 120); do
        open=$(other_windows)
        [ -z "$open" ] && break
        # The program gives a box it opens the focus; a box without a title
        # (the file dialog's own warnings) is not listed, so first try that.
        if ((i % 4 == 1)); then
            xdotool key --clearmodifiers Escape
        elif ((i % 4 == 3)); then
            xdotool windowfocus --sync "$(tail -1 <<<"$open")" 2>/dev/null || true
            xdotool key --clearmodifiers Escape
        fi
        sleep 0.5
    done
    if [ -n "$(other_windows)" ]; then
        import -window root "${TMPDIR:-/tmp}/pictrim-monkey-$seed.png" 2>/dev/null || true
        fail "a window stays open: $(other_windows | xargs -r -n1 xdotool getwindowname)" \
            "(screen in ${TMPDIR:-/tmp}/pictrim-monkey-$seed.png)"
    fi
    keys Escape  # a menu left open
    refocus
}

# Waits for the program's dialog of this title; false when none appears.
dialog_open() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

type_into_dialog() {
    local title=$1 path=$2
    dialog_open "$title" || return 0
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "$title" | head -1)" 2>/dev/null || true
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$path"
    keys Return
}

# A point in the main window, relative to its top left, into POINT.
window_point() {
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    POINT="$((RANDOM % WIDTH)) $((60 + RANDOM % (HEIGHT - 60)))"
}

serve_clipboard() {  # TYPE FILE
    end_process "$CLIP_PID"
    xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
    CLIP_PID=$!
    sleep 0.3
}

# --- the actions ---------------------------------------------------------------

act_open() {
    local file
    if ((RANDOM % 3 == 0)); then pick "${HOSTILE_FILES[@]}"; else pick "${GOOD_FILES[@]}"; fi
    file=$PICKED
    LAST="File > Open $file"
    echo "$LAST"
    keys alt+f o
    type_into_dialog '^開く$' "$file"
}

act_menu() {
    local command
    pick "alt+f c" "alt+f s" "alt+f w" "alt+f t" "alt+e c" "alt+e p" "alt+e s Return" \
        "alt+v l" "alt+v s" "alt+a f $((RANDOM % 5 + 1))" "alt+a h $((RANDOM % 5 + 1))" \
        "alt+w a" "alt+w m" "alt+w $((RANDOM % 4 + 1))" "alt+h a" "ctrl+F4" "ctrl+Tab"
    command=$PICKED
    LAST="keys $command"
    echo "$LAST"
    # shellcheck disable=SC2086
    keys $command
}

act_save_as() {
    local folder name
    pick "$WORK/out" "$WORK/out" "$LOCKED" "$WORK/gone"
    folder=$PICKED
    pick "saved.bmp" "saved.jpg" "plain" "x.jpeg"
    name=$PICKED
    LAST="File > Save As $folder/$name"
    echo "$LAST"
    keys alt+f a
    type_into_dialog '^名前を付けて保存$' "$folder/$name"
}

act_toolbar() {
    # Open, Save, Copy, Paste, the zoom arrows and the five presets; not Exit.
    pick 19 43 76 100 232 260 284 310 338 366
    local x=$PICKED
    local y=$((34 + RANDOM % 10 - 5))
    LAST="toolbar click at $x,$y"
    echo "$LAST"
    xdotool mousemove --window "$WID" "$x" "$y" click 1
    sleep 0.2
    pick "${GOOD_FILES[@]}"
    if dialog_open '^開く$'; then type_into_dialog '^開く$' "$PICKED"; fi
}

act_drag() {
    local buttons point steps
    pick 1 3 "1 3"
    buttons=$PICKED
    window_point
    point=$POINT
    steps=$((1 + RANDOM % 6))
    LAST="drag with button(s) $buttons from $point, $steps moves"
    echo "$LAST"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$WID" $point
    for b in $buttons; do xdotool mousedown "$b"; done
    for _ in $(seq "$steps"); do
        xdotool mousemove_relative -- $((RANDOM % 301 - 150)) $((RANDOM % 301 - 150))
        sleep 0.05
    done
    for b in $buttons; do xdotool mouseup "$b"; done
}

act_click_window() {
    local point
    window_point
    point=$POINT
    LAST="click at $point"
    echo "$LAST"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$WID" $point click 1
}

act_offer() {
    local offer
    pick "image/png small.png" "image/png dot.png" "image/png translucent.png" \
        "image/png corrupt.png" "text/plain long.txt" "UTF8_STRING short.txt"
    offer=$PICKED
    LAST="another program offers ${offer#* } as ${offer%% *}, then Edit > Paste"
    echo "$LAST"
    serve_clipboard "${offer%% *}" "$WORK/clip/${offer#* }"
    keys alt+e p
}

# --- the run -------------------------------------------------------------------

echo "monkey: seed $seed, $seconds seconds, $app"
RANDOM=$seed
"$app" &
APP_PID=$!
WID=$(timeout 60 xdotool search --sync --onlyvisible --name '^Pictrim$' | head -1) || fail "no main window"
refocus
count=0
while ((SECONDS < seconds)); do
    count=$((count + 1))
    printf '%4d ' "$count"
    case $((RANDOM % 20)) in
        0 | 1 | 2) act_open ;;
        3 | 4 | 5 | 6 | 7) act_menu ;;
        8 | 9) act_save_as ;;
        10 | 11) act_toolbar ;;
        12 | 13 | 14 | 15) act_drag ;;
        16) act_click_window ;;
        17 | 18 | 19) act_offer ;;
    esac
    sleep 0.2
    alive
    settle
    alive
done

# Still answering: the About box opens; then File > Exit, and nothing leaked.
LAST="the closing check"
keys alt+h a
dialog_open '^ﾊﾞｰｼﾞｮﾝ情報$' || fail "the program no longer answers"
settle
keys alt+f x
for _ in $(seq 300); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "File > Exit did not end the program"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
if compgen -G "$WORK/sanitizer.*" >/dev/null; then fail "a sanitizer reported at exit"; fi
[ "$status" -eq 0 ] || fail "the program exited with status $status"
echo "PASS: $count actions in ${SECONDS}s, seed $seed"
