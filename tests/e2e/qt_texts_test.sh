# Qt's own texts speak Japanese with the program's: under the C locale, with
# LANGUAGE naming English (which the C locale turns off, as in gettext), the
# open dialog's labels and buttons and the error box's OK button show the
# texts Qt's Japanese translation holds for them, as the accessibility bus
# (AT-SPI) reports them.
if [ -z "${PICTRIM_TEST_BUS:-}" ]; then
    # A session bus of our own, ended with the test.
    PICTRIM_TEST_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

QM=/usr/share/qt6/translations/qtbase_ja.qm
HERE=$(dirname "$0")
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The accessible name Qt gives a caption: without its access-key ampersands.
translated() {
    local text
    text=$(/usr/bin/python3 "$HERE/qm_text.py" "$QM" "$1" "$2" | head -1)
    [ -n "$text" ] || fail "the translation has no text for $1 '$2'"
    printf '%s' "${text//&/}"
}

# Every expected text must be Japanese, so an untranslated caption cannot pass.
japanese() {
    [ -n "$(printf '%s' "$1" | LC_ALL=C grep -P '[\x80-\xff]')" ] || fail "'$1' is not Japanese"
    printf '%s' "$1"
}

tree() {
    /usr/bin/python3 "$HERE/accessible_tree.py" "$@"
}

expect_node() {
    grep -qxF -- "$2" <<<"$(sed 's/^ *//' <<<"$1")" || { echo "$1" >&2; fail "no '$2' in $3"; }
}

# The accessibility bus runs before the program starts, so Qt joins it.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null
convert -size 40x30 xc:'#336699' "BMP3:$WORK/blue.bmp"
printf 'not a bitmap\n' >"$WORK/broken.bmp"
start_app

# The open dialog: its title, labels and buttons.
menu f o
dialog_window=$(wait_window "^$(japanese "$(translated QFileDialog Open)")\$") || fail "no open dialog with a Japanese title"
dialog=$(tree dialog "$(translated QFileDialog Open)")
expect_node "$dialog" "label: $(japanese "$(translated QFileDialog 'Look in:')")" "the open dialog"
expect_node "$dialog" "label: $(japanese "$(translated QFileDialog 'File &name:')")" "the open dialog"
expect_node "$dialog" "label: $(japanese "$(translated QFileDialog 'Files of type:')")" "the open dialog"
expect_node "$dialog" "push button: $(japanese "$(translated QFileDialog '&Open')")" "the open dialog"
expect_node "$dialog" "push button: $(japanese "$(translated QPlatformTheme Cancel)")" "the open dialog"

# The error box: its OK button carries the translation's text (Japanese
# keeps "OK", so this holds the text to the translation, not to Japanese).
wait_focus "$dialog_window" "the open dialog"
xdotool type --delay 50 "$WORK/broken.bmp"
keys Return
wait_window_gone "$OPEN_DIALOG"
box=""
alert_shown() {
    box=$(tree alert Pictrim)
    [ -n "$box" ]
}
poll 10 alert_shown || fail "no error box on the accessibility bus"
expect_node "$box" "push button: $(translated QPlatformTheme OK)" "the error box"
echo "PASS"
