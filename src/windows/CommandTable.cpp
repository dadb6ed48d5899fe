// The tables the main window's menus, toolbar and command state are made from.
#include <algorithm>
#include <array>

#include "Commands.h"
#include "MainWindow.h"

namespace {

// The parent value of the menu bar's own menus, named so that the rows below read as placed on the
// bar.
constexpr std::optional<Menu> onTheBar = std::nullopt;

// Menus on the bar come in the order they show there. A row with a parent is a submenu, and it
// shows where its first command is declared. SpecialCopy's first command, CopyStretchedTo5x4,
// follows Copy in the command table, so SpecialCopy shows in Edit between Copy and
// CopyAtTargetSize. RecentFiles and MonitorWallpaper have items made as they open, and they show
// right after Open and WallpaperSpanned. Rows that stop after the caption take the defaults: no
// hint, enabled, following nothing.
const MenuRow menus[] = {
    {Menu::File, onTheBar, QT_TRANSLATE_NOOP("Commands", "ﾌｧｲﾙ(&F)"),
     QT_TRANSLATE_NOOP("Commands", "ﾌｧｲﾙ操作に関するｺﾏﾝﾄﾞ")},
    {Menu::RecentFiles,
     Menu::File,
     QT_TRANSLATE_NOOP("Commands", "最近使ったﾌｧｲﾙ(&R)"),
     QT_TRANSLATE_NOOP("Commands", "最近使ったﾌｧｲﾙを開く"),
     Shown::Disabled,
     Follows::Nothing,
     {},
     Command::Open},
    {Menu::MonitorWallpaper,
     Menu::File,
     QT_TRANSLATE_NOOP("Commands", "壁紙に設定：ﾓﾆﾀｰ(&M)"),
     "",
     Shown::Disabled,
     Follows::Wallpaper,
     {},
     Command::WallpaperSpanned},
    {Menu::Edit, onTheBar, QT_TRANSLATE_NOOP("Commands", "編集(&E)")},
    {Menu::SpecialCopy, Menu::Edit, QT_TRANSLATE_NOOP("Commands", "特殊ｺﾋﾟｰ(&S)"), "", Shown::Disabled,
     Follows::ActiveDocument},
    {Menu::View, onTheBar, QT_TRANSLATE_NOOP("Commands", "表示(&V)")},
    {Menu::Area, onTheBar, QT_TRANSLATE_NOOP("Commands", "範囲指定(&A)")},
    {Menu::FullScreen, Menu::Area, QT_TRANSLATE_NOOP("Commands", "全画面ｻｲｽﾞ(&F)"), "", Shown::Enabled,
     Follows::Nothing, picture::fullScreenPresets},
    {Menu::HalfScreen, Menu::Area, QT_TRANSLATE_NOOP("Commands", "画面２分割ｻｲｽﾞ(&H)"), "", Shown::Enabled,
     Follows::Nothing, picture::halfScreenPresets},
    {Menu::Window, onTheBar, QT_TRANSLATE_NOOP("Commands", "ｳｨﾝﾄﾞｳ(&W)"),
     QT_TRANSLATE_NOOP("Commands", "ｳｨﾝﾄﾞｳ操作に関するｺﾏﾝﾄﾞ")},
    {Menu::Help, onTheBar, QT_TRANSLATE_NOOP("Commands", "ﾍﾙﾌﾟ(&H)"), QT_TRANSLATE_NOOP("Commands", "ﾄﾋﾟｯｸの検索")},
};

// The captions the toolbar has always shown: "1200" places 1280 x 1024.
constexpr PresetButtonRow presetButtons[] = {
    {0, "640", {248, 2, 25, 25}},  {1, "800", {272, 2, 25, 25}},  {2, "1024", {296, 2, 29, 25}},
    {3, "1152", {324, 2, 29, 25}}, {4, "1200", {352, 2, 29, 25}},
};
// A constexpr predicate, so that the static_assert below can run it while compiling.
constexpr bool namesAFullScreenPreset(const PresetButtonRow& row)
{
    // An index equal to the table's size fails too. The five buttons name indices 0 to 4, so
    // fullScreenPresets must hold at least five entries.
    return row.preset < picture::fullScreenPresets.size();
}
// Checked while compiling, so a button row that names a preset outside the table stops the build
// before any code can look the preset up.
static_assert(std::ranges::all_of(presetButtons, namesAFullScreenPreset),
              "a preset button names a full-screen preset that is not in the table");

}  // namespace

// The span covers a static array, so it stays valid for the life of the program, and callers see
// the rows read-only, in the order they are declared.
std::span<const MenuRow> menuTable()
{
    // The array converts to a span of its full length, so adding a row needs no count kept by
    // hand.
    return menus;
}

// A read-only span over the static button rows, valid for the life of the program.
std::span<const PresetButtonRow> presetButtonTable()
{
    // The array converts to a span of its full length, so adding a button needs no count kept by
    // hand.
    return presetButtons;
}

// Being a member of MainWindow lets the rows name its member functions as handlers, whatever their
// access. The static array is built on the first call, and later calls return spans over the same
// rows. The using-enum declarations let rows write New, Hidden or Nothing without their enum.
std::span<const CommandRow> MainWindow::commandTable()
{
    using enum Command;
    using enum Shown;
    using enum Follows;
    // Named values for a row's separator slot, because the rows are filled by position. Exit's
    // lineAbove puts a separator between WallpaperSpanned and Exit.
    constexpr bool lineAbove = true;
    // Fills the separator slot when a row goes on to give shortcut keys.
    constexpr bool noLine = false;
    // An empty button slot, needed only when a row goes on past it. Close has no button but has
    // Ctrl+W, so it writes noButton and noLine before its keys; rows that end at their handler
    // take the defaults.
    constexpr std::optional<ToolbarButton> noButton;
    // In the order the items show in their menus.
    static const CommandRow commands[] = {
        {New, Menu::File, QT_TRANSLATE_NOOP("Commands", "新規作成(&N)"),
         QT_TRANSLATE_NOOP("Commands", "新規ﾌｧｲﾙの作成"), Hidden, Nothing, &MainWindow::newDocument},
        {Open, Menu::File, QT_TRANSLATE_NOOP("Commands", "開く(&O)"), QT_TRANSLATE_NOOP("Commands", "既存のﾌｧｲﾙを開く"),
         Enabled, Nothing, &MainWindow::open,
         ToolbarButton{"open", QT_TRANSLATE_NOOP("Commands", "開く"), {7, 2, 25, 25}}, noLine, "Ctrl+O"},
        {Close, Menu::File, QT_TRANSLATE_NOOP("Commands", "閉じる(&C)"), QT_TRANSLATE_NOOP("Commands", "ﾌｧｲﾙを閉じる"),
         Enabled, OpenDocuments, &MainWindow::closeActive, noButton, noLine, "Ctrl+W"},
        {Save, Menu::File, QT_TRANSLATE_NOOP("Commands", "上書き保存(&S)"),
         QT_TRANSLATE_NOOP("Commands", "ﾌｧｲﾙを保存する"), Enabled, OpenDocuments, &MainWindow::save,
         ToolbarButton{"save", QT_TRANSLATE_NOOP("Commands", "上書き保存"), {31, 2, 25, 25}}, noLine, "Ctrl+S"},
        {SaveAs, Menu::File, QT_TRANSLATE_NOOP("Commands", "名前を付けて保存(&A)..."),
         QT_TRANSLATE_NOOP("Commands", "ﾌｧｲﾙに別の名前を付けて保存"), Enabled, OpenDocuments, &MainWindow::saveAs,
         noButton, noLine, "Ctrl+Shift+S"},
        {WallpaperCentred, Menu::File, QT_TRANSLATE_NOOP("Commands", "壁紙に設定：中央(&W)"), "", Disabled, Wallpaper,
         &MainWindow::setWallpaperCentred, noButton, lineAbove},
        {WallpaperTiled, Menu::File, QT_TRANSLATE_NOOP("Commands", "壁紙に設定：タイル(&T)"), "", Disabled, Wallpaper,
         &MainWindow::setWallpaperTiled},
        {WallpaperSpanned, Menu::File, QT_TRANSLATE_NOOP("Commands", "壁紙に設定：ﾃﾞｽｸﾄｯﾌﾟ全体(&D)"), "", Disabled,
         Wallpaper, &MainWindow::setWallpaperSpanned},
        {Exit, Menu::File, QT_TRANSLATE_NOOP("Commands", "終了(&X)"), QT_TRANSLATE_NOOP("Commands", "ｱﾌﾟﾘｹｰｼｮﾝの終了"),
         Enabled, Nothing, &MainWindow::exitProgram,
         ToolbarButton{"exit", QT_TRANSLATE_NOOP("Commands", "終了"), {120, 2, 25, 25}}, lineAbove, "Ctrl+Q"},

        {Cut, Menu::Edit, QT_TRANSLATE_NOOP("Commands", "切り取り(&T)"),
         QT_TRANSLATE_NOOP("Commands", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ切り取り"), Hidden, OpenDocuments, &MainWindow::cut},
        {Copy, Menu::Edit, QT_TRANSLATE_NOOP("Commands", "ｺﾋﾟｰ(&C)"), QT_TRANSLATE_NOOP("Commands", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ"),
         Disabled, OpenDocuments, &MainWindow::copy,
         ToolbarButton{"copy", QT_TRANSLATE_NOOP("Commands", "ｺﾋﾟｰ"), {64, 2, 25, 25}}, noLine, "Ctrl+C"},
        {CopyStretchedTo5x4, Menu::SpecialCopy, QT_TRANSLATE_NOOP("Commands", "横縦比４：３用画像を５：４用にコピー"),
         "", Enabled, Nothing, &MainWindow::copyStretchedTo5x4},
        {CopyStretchedTo4x3, Menu::SpecialCopy, QT_TRANSLATE_NOOP("Commands", "横縦比５：４用画像を４：３用にコピー"),
         "", Hidden, Nothing, &MainWindow::copyStretchedTo4x3},
        {CopyAtTargetSize, Menu::Edit, QT_TRANSLATE_NOOP("Commands", "画面の大きさでｺﾋﾟｰ(&F)"),
         QT_TRANSLATE_NOOP("Commands", "範囲内の画像を範囲の画面の大きさに拡大縮小してｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ"), Disabled,
         TargetedFrame, &MainWindow::copyAtTargetSize},
        {Paste, Menu::Edit, QT_TRANSLATE_NOOP("Commands", "貼り付け(&P)"),
         QT_TRANSLATE_NOOP("Commands", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞから貼り付け"), Enabled, Nothing, &MainWindow::paste,
         ToolbarButton{"paste", QT_TRANSLATE_NOOP("Commands", "貼り付け"), {88, 2, 25, 25}}, noLine, "Ctrl+V"},

        {Enlarge, Menu::View, QT_TRANSLATE_NOOP("Commands", "拡大(&L)"), "", Disabled, Enlarging, &MainWindow::enlarge,
         noButton, noLine, "Ctrl++"},
        {Reduce, Menu::View, QT_TRANSLATE_NOOP("Commands", "縮小(&S)"), "", Disabled, Reducing, &MainWindow::reduce,
         noButton, noLine, "Ctrl+-"},
        {ShowWholePicture, Menu::View, QT_TRANSLATE_NOOP("Commands", "全体表示(&W)"),
         QT_TRANSLATE_NOOP("Commands", "画像全体がｳｨﾝﾄﾞｳに収まる大きさで表示"), Disabled, ActiveDocument,
         &MainWindow::showWholePicture},

        // Shows after the Area menu's preset and screen submenus.
        {LargestFrame, Menu::Area, QT_TRANSLATE_NOOP("Commands", "最大の範囲(&M)"),
         QT_TRANSLATE_NOOP("Commands", "範囲の画面の横縦比で画像に収まる最大の範囲を指定"), Disabled, ActiveDocument,
         &MainWindow::placeLargestFrame},

        {FitWindowToPicture, Menu::Window, QT_TRANSLATE_NOOP("Commands", "画像の大きさに合わせる"), "", Hidden, Nothing,
         &MainWindow::fitWindowToPicture},
        {Cascade, Menu::Window, QT_TRANSLATE_NOOP("Commands", "重ねて表示(&C)"),
         QT_TRANSLATE_NOOP("Commands", "ｳｨﾝﾄﾞｳを重なりあうように並べ直す"), Hidden, Nothing, &MainWindow::cascade},
        {Tile, Menu::Window, QT_TRANSLATE_NOOP("Commands", "並べて表示(&T)"),
         QT_TRANSLATE_NOOP("Commands", "ｳｨﾝﾄﾞｳを重ならないように並べ直す"), Hidden, Nothing, &MainWindow::tile},
        {ArrangeIcons, Menu::Window, QT_TRANSLATE_NOOP("Commands", "ｱｲｺﾝの整列(&A)"),
         QT_TRANSLATE_NOOP("Commands", "ｱｲｺﾝをｳｨﾝﾄﾞｳの下に並べ直す"), Disabled, OpenDocuments,
         &MainWindow::arrangeIcons},
        {MinimizeAll, Menu::Window, QT_TRANSLATE_NOOP("Commands", "すべてをｱｲｺﾝ化(&M)"),
         QT_TRANSLATE_NOOP("Commands", "すべてのｳｨﾝﾄﾞｳをｱｲｺﾝ状態にする"), Disabled, OpenDocuments,
         &MainWindow::minimizeAll},

        {HowToUse, Menu::Help, QT_TRANSLATE_NOOP("Commands", "使用方法(&H)"), "", Enabled, Nothing,
         &MainWindow::showHowToUse, noButton, noLine, "F1"},
        {AboutPictrim, Menu::Help, QT_TRANSLATE_NOOP("Commands", "Pictrimについて(&K)"), "", Enabled, Nothing,
         &MainWindow::showAboutPictrim},
        {Version, Menu::Help, QT_TRANSLATE_NOOP("Commands", "ﾊﾞｰｼﾞｮﾝ情報(&A)"), "", Enabled, Nothing,
         &MainWindow::showVersion},
    };
    // The span covers the static array, so the rows outlive every caller.
    return commands;
}
