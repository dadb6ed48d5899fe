# The interface speaks English where LANG names English, and Japanese under a
# Japanese or the C locale: the menus as the accessibility bus (AT-SPI)
# reports them, and in English the open dialog's title and the error box's
# message of a damaged file.
if [ -z "${PICTRIM_TEST_BUS:-}" ]; then
    # A session bus of our own, ended with the test.
    PICTRIM_TEST_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

HERE=$(dirname "$0")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

tree() {
    /usr/bin/python3 "$HERE/accessible_tree.py" "$@"
}

# Starts the program under the locale, and checks the menu bar's captions
# and the File menu's items: expect_menus LANG BAR-CAPTIONS FILE-ITEMS,
# each a |-separated list.
expect_menus() {
    LANG=$1 start_app
    local bar file
    bar=$(tree frame Pictrim | sed -n 's/^    menu item: //p' | paste -sd'|')
    file=$(tree frame Pictrim | awk '/^    menu item: /{n++} n == 1 && /^        menu item: /' |
        sed 's/^ *menu item: //' | paste -sd'|')
    [ "$bar" = "$2" ] || fail "LANG=$1: the menu bar reads '$bar', not '$2'"
    [ "$file" = "$3" ] || fail "LANG=$1: the File menu reads '$file', not '$3'"
}

# The accessibility bus runs before the program starts, so Qt joins it.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null
# Long enough for a bitmap's headers, without their signature.
head -c 64 /dev/zero | tr '\0' x >"$WORK/broken.bmp"

expect_menus en_US.UTF-8 'File|Edit|View|Area|Window|Help' \
    'New|Open...|Recent Files|Close|Save|Save As...|Set as Wallpaper, Centred|Set as Wallpaper, Tiled|Set as Wallpaper, Whole Desktop|Set as Wallpaper, Monitor|Exit'
# File > Open by its English access keys; Qt's own dialog speaks English too.
menu f o
enter_in_dialog '^Open$' "$WORK/broken.bmp"
box=""
alert_shown() {
    box=$(tree alert Pictrim)
    [ -n "$box" ]
}
poll 10 alert_shown || fail "no error box on the accessibility bus"
grep -qxF 'label: The bitmap image is not valid.' <<<"$(sed 's/^ *//' <<<"$box")" ||
    { echo "$box" >&2; fail "the error box does not say the English message"; }
grep -qxF 'push button: OK' <<<"$(sed 's/^ *//' <<<"$box")" || { echo "$box" >&2; fail "no OK button"; }
stop_app

for locale in ja_JP.UTF-8 C; do
    expect_menus "$locale" 'ﾌｧｲﾙ(F)|編集(E)|表示(V)|範囲指定(A)|ｳｨﾝﾄﾞｳ(W)|ﾍﾙﾌﾟ(H)' \
        '新規作成(N)|開く(O)|最近使ったﾌｧｲﾙ(R)|閉じる(C)|上書き保存(S)|名前を付けて保存(A)...|壁紙に設定：中央(W)|壁紙に設定：タイル(T)|壁紙に設定：ﾃﾞｽｸﾄｯﾌﾟ全体(D)|壁紙に設定：ﾓﾆﾀｰ(M)|終了(X)'
    stop_app
done
echo "PASS"
