// The main window: the menus and the toolbar the command table makes.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "platform/SpeedButton.h"
#include "windows/ScreenMenus.h"

namespace {

// Turns a UTF-8 literal into a QString, so the Japanese captions compare with the widgets' text.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// One line of the menu tree as the user sees it: a menu title, an item,
// a preset's item or a separator, with the state it has before the first
// command-state update.
struct MenuLine {
    int depth;
    // A line sets at most one of these three, and that one decides which lookup the test matches
    // the action against. A separator sets none, so only its kind is checked.
    std::optional<Menu> menu;
    std::optional<Command> command;
    std::optional<picture::FramePreset> preset;
    const char* caption;  // "-" for a separator
    const char* hint;
    bool enabled;
    bool visible;
};

// Titles are always visible. They are enabled unless told otherwise, and have no hint by default.
MenuLine title(int depth, Menu menu, const char* caption, const char* hint = "", bool enabled = true)
{
    return {depth, menu, std::nullopt, std::nullopt, caption, hint, enabled, true};
}

// An item is visible unless told otherwise. Its enabled flag and hint must always be given.
MenuLine item(int depth, Command command, const char* caption, const char* hint, bool enabled, bool visible = true)
{
    return {depth, std::nullopt, command, std::nullopt, caption, hint, enabled, visible};
}

// Preset items always sit at depth 2 under a size submenu, with no hint, visible but disabled.
MenuLine preset(picture::FramePreset size, const char* caption)
{
    return {2, std::nullopt, std::nullopt, size, caption, "", false, true};
}

MenuLine separator()
{
    // Separators always sit at depth 1 and count as enabled and visible, so the test expects
    // isEnabled true for them.
    return {1, std::nullopt, std::nullopt, std::nullopt, "-", "", true, true};
}

// In `walk` order. The MonitorWallpaper title is listed, but its items are not, because `walk` is
// told not to enter that menu.
const MenuLine menuTree[] = {
    title(0, Menu::File, "ﾌｧｲﾙ(&F)", "ﾌｧｲﾙ操作に関するｺﾏﾝﾄﾞ"),
    item(1, Command::New, "新規作成(&N)", "新規ﾌｧｲﾙの作成", false, false),
    item(1, Command::Open, "開く(&O)", "既存のﾌｧｲﾙを開く", true),
    title(1, Menu::RecentFiles, "最近使ったﾌｧｲﾙ(&R)", "最近使ったﾌｧｲﾙを開く", false),
    item(1, Command::Close, "閉じる(&C)", "ﾌｧｲﾙを閉じる", true),
    item(1, Command::Save, "上書き保存(&S)", "ﾌｧｲﾙを保存する", true),
    item(1, Command::SaveAs, "名前を付けて保存(&A)...", "ﾌｧｲﾙに別の名前を付けて保存", true),
    separator(),
    item(1, Command::WallpaperCentred, "壁紙に設定：中央(&W)", "", false),
    item(1, Command::WallpaperTiled, "壁紙に設定：タイル(&T)", "", false),
    item(1, Command::WallpaperSpanned, "壁紙に設定：ﾃﾞｽｸﾄｯﾌﾟ全体(&D)", "", false),
    title(1, Menu::MonitorWallpaper, "壁紙に設定：ﾓﾆﾀｰ(&M)", "", false),
    separator(),
    item(1, Command::Exit, "終了(&X)", "ｱﾌﾟﾘｹｰｼｮﾝの終了", true),
    title(0, Menu::Edit, "編集(&E)"),
    item(1, Command::Cut, "切り取り(&T)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ切り取り", false, false),
    item(1, Command::Copy, "ｺﾋﾟｰ(&C)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ", false),
    title(1, Menu::SpecialCopy, "特殊ｺﾋﾟｰ(&S)", "", false),
    item(2, Command::CopyStretchedTo5x4, "横縦比４：３用画像を５：４用にコピー", "", true),
    item(2, Command::CopyStretchedTo4x3, "横縦比５：４用画像を４：３用にコピー", "", true, false),
    item(1, Command::CopyAtTargetSize, "画面の大きさでｺﾋﾟｰ(&F)",
         "範囲内の画像を範囲の画面の大きさに拡大縮小してｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ", false),
    item(1, Command::Paste, "貼り付け(&P)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞから貼り付け", true),
    title(0, Menu::View, "表示(&V)"),
    item(1, Command::Enlarge, "拡大(&L)", "", false),
    item(1, Command::Reduce, "縮小(&S)", "", false),
    item(1, Command::ShowWholePicture, "全体表示(&W)", "画像全体がｳｨﾝﾄﾞｳに収まる大きさで表示", false),
    title(0, Menu::Area, "範囲指定(&A)"),
    title(1, Menu::FullScreen, "全画面ｻｲｽﾞ(&F)"),
    preset({640, 480}, "640*480(&1)"),
    preset({800, 600}, "800*600(&2)"),
    preset({1024, 768}, "1024*768(&3)"),
    preset({1152, 864}, "1152*864(&4)"),
    preset({1280, 1024}, "1280*1024(&5)"),
    title(1, Menu::HalfScreen, "画面２分割ｻｲｽﾞ(&H)"),
    preset({320, 480}, "320*480(&1)"),
    preset({400, 600}, "400*600(&2)"),
    preset({512, 768}, "512*768(&3)"),
    preset({576, 864}, "576*864(&4)"),
    preset({640, 1024}, "640*1024(&5)"),
    item(1, Command::LargestFrame, "最大の範囲(&M)", "範囲の画面の横縦比で画像に収まる最大の範囲を指定", false),
    title(0, Menu::Window, "ｳｨﾝﾄﾞｳ(&W)", "ｳｨﾝﾄﾞｳ操作に関するｺﾏﾝﾄﾞ"),
    item(1, Command::FitWindowToPicture, "画像の大きさに合わせる", "", false, false),
    item(1, Command::Cascade, "重ねて表示(&C)", "ｳｨﾝﾄﾞｳを重なりあうように並べ直す", false, false),
    item(1, Command::Tile, "並べて表示(&T)", "ｳｨﾝﾄﾞｳを重ならないように並べ直す", false, false),
    item(1, Command::ArrangeIcons, "ｱｲｺﾝの整列(&A)", "ｱｲｺﾝをｳｨﾝﾄﾞｳの下に並べ直す", false),
    item(1, Command::MinimizeAll, "すべてをｱｲｺﾝ化(&M)", "すべてのｳｨﾝﾄﾞｳをｱｲｺﾝ状態にする", false),
    title(0, Menu::Help, "ﾍﾙﾌﾟ(&H)", "ﾄﾋﾟｯｸの検索"),
    item(1, Command::HowToUse, "使用方法(&H)", "", true),
    item(1, Command::AboutPictrim, "Pictrimについて(&K)", "", true),
    item(1, Command::Version, "ﾊﾞｰｼﾞｮﾝ情報(&A)", "", true),
};

// One action as `walk` met it, with its depth from the menu bar.
struct WalkedItem {
    int depth;
    QAction* action;
};

// The menu tree in order, leaving out what the program adds (listed
// elsewhere, after the behaviour's own items), and the items of the menus
// that list the monitors.
void walk(const QList<QAction*>& actions, int depth, std::vector<WalkedItem>& out, const QList<QMenu*>& added,
          const QList<QMenu*>& listing)
{
    // Pre-order: a title is pushed before the items of its menu, matching the order of menuTree.
    for (QAction* action : actions) {
        // Menus in `added` are dropped along with everything under them.
        if (added.contains(action->menu()))
            continue;
        out.push_back({depth, action});
        // A listing menu's own title is kept, but its items are not walked. This keeps the walked
        // count the same however many monitors there are.
        if (action->menu() && !listing.contains(action->menu()))
            walk(action->menu()->actions(), depth + 1, out, added, listing);
    }
}

// The shortcut keys the menus show, as Qt writes them.
const std::map<Command, const char*> shortcutKeys = {
    {Command::Open, "Ctrl+O"},  {Command::Close, "Ctrl+W"},   {Command::Save, "Ctrl+S"},
    {Command::SaveAs, "Ctrl+Shift+S"}, {Command::Exit, "Ctrl+Q"}, {Command::Copy, "Ctrl+C"},
    {Command::Paste, "Ctrl+V"}, {Command::Enlarge, "Ctrl++"}, {Command::Reduce, "Ctrl+-"},
    {Command::HowToUse, "F1"},
};

// A window never shown: no command-state update has run.
class MainWindowMade : public ::testing::Test {
protected:
    // Runs once, before the window of the first test is built.
    static void SetUpTestSuite() { platform::substituteWindowsFonts(); }

    // Declared before `mainWindow`, so it is constructed first and `fake.outside()` is ready when
    // the window takes it. Swapping the two would hand the window an unbuilt object.
    FakeOutside fake;
    MainWindow mainWindow{fake.outside()};
};

// The toolbar, left to right, as the user sees it.
struct ToolbarButtonLine {
    // The last five lines are the full-screen presets in table order. The button test finds the
    // preset for a line at index i by taking i minus 5.
    std::optional<Command> command;  // none: a preset button
    const char* toolTip;
    const char* caption;
    bool enabled;
};

// The second row of the grid ends at the size buttons: 640, then 800, and so on, left to right.
const ToolbarButtonLine toolbarLine[] = {
    {Command::Open, "開く", "", true},     {Command::Save, "上書き保存", "", false},
    {Command::Copy, "ｺﾋﾟｰ", "", false},    {Command::Paste, "貼り付け", "", true},
    {Command::Exit, "終了", "", true},     {std::nullopt, "", "640", false},
    {std::nullopt, "", "800", false},     {std::nullopt, "", "1024", false},
    {std::nullopt, "", "1152", false},    {std::nullopt, "", "1200", false},
};

// The pixels a text takes in a widget's font.
int textWidth(const QWidget* widget, const QString& text)
{
    // The width the text takes in the widget's current font. It is compared with contentsRect, so
    // margins and frames count against the fit.
    return widget->fontMetrics().horizontalAdvance(text);
}

}  // namespace

TEST_F(MainWindowMade, MenuTreeCaptionsHintsAndStates)
{
    std::vector<WalkedItem> walked;
    // The two screen menus are left out with all their items. The monitor wallpaper menu keeps its
    // title but not its items.
    walk(mainWindow.menuBar()->actions(), 0, walked,
         {mainWindow.screenMenus()->currentScreens(), mainWindow.screenMenus()->wideScreens()},
         {mainWindow.menu(Menu::MonitorWallpaper)});
    // Stops on a count mismatch, so the loop never reads past either list.
    ASSERT_EQ(walked.size(), std::size(menuTree));
    for (size_t i = 0; i < walked.size(); ++i) {
        const MenuLine& line = menuTree[i];
        QAction* action = walked[i].action;
        SCOPED_TRACE(std::string("line ") + std::to_string(i) + " " + line.caption);
        EXPECT_EQ(walked[i].depth, line.depth);
        // Each kind of line is matched by its own lookup. A separator has none, so only its
        // position and kind are checked.
        if (line.menu) {
            EXPECT_EQ(action, mainWindow.menu(*line.menu)->menuAction());
        } else if (line.command) {
            EXPECT_EQ(action, mainWindow.action(*line.command));
        } else if (line.preset) {
            EXPECT_EQ(action, mainWindow.presetItem(*line.preset));
        }
        if (std::string(line.caption) == "-")
            EXPECT_TRUE(action->isSeparator());
        else
            EXPECT_EQ(action->text(), u(line.caption));
        EXPECT_EQ(action->statusTip(), u(line.hint));
        // Qt keeps a hidden action disabled whatever it is told.
        EXPECT_EQ(action->isEnabled(), line.enabled && line.visible);
        EXPECT_EQ(action->isVisible(), line.visible);
        // Only command lines can have keys; titles, presets and separators expect none. For
        // example, Open expects "Ctrl+O", while New is not in the map and expects an empty string.
        const auto keys = line.command ? shortcutKeys.find(*line.command) : shortcutKeys.end();
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText),
                  keys == shortcutKeys.end() ? QString() : QString::fromLatin1(keys->second));
    }
}

// Every row of the preset tables is an item of its menu, numbered in order,
// that places a frame of its size: a preset added to a table needs nothing more.
TEST(PresetMenus, HoldAnItemForEveryRowOfThePresetTables)
{
    platform::substituteWindowsFonts();
    FakeOutside fake;
    MainWindow mainWindow(fake.outside());
    // Unlike the fixture's window, this one is shown and active before a document is made and the
    // presets are triggered.
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    // A 1400 by 1100 picture is larger than every preset size listed in menuTree, so each frame
    // fits whole.
    DocumentWindow* doc =
        testdoc::documentWith(mainWindow, QStringLiteral("/p/large.bmp"), testdoc::patterned(1400, 1100));
    const struct {
        Menu menu;
        std::span<const picture::FramePreset> presets;
    } tables[] = {{Menu::FullScreen, picture::fullScreenPresets}, {Menu::HalfScreen, picture::halfScreenPresets}};
    for (const auto& table : tables) {
        const QList<QAction*> items = mainWindow.menu(table.menu)->actions();
        // Exactly one item per row: no extra item and no row left out.
        ASSERT_EQ(size_t(items.size()), table.presets.size());
        for (size_t i = 0; i < table.presets.size(); ++i) {
            const picture::FramePreset size = table.presets[i];
            SCOPED_TRACE(std::to_string(size.width) + "*" + std::to_string(size.height));
            QAction* item = items[qsizetype(i)];
            // Numbering starts at 1. The third row, 1024 by 768, gives "1024*768(&3)".
            EXPECT_EQ(item->text(), QStringLiteral("%1*%2(&%3)").arg(size.width).arg(size.height).arg(i + 1));
            EXPECT_EQ(mainWindow.presetItem(size), item);
            item->trigger();
            const picture::FrameRect placed = doc->frame().Selection;
            EXPECT_TRUE(doc->frame().HasSelection);
            // Frame edges are inclusive, so the width is Right minus Left plus 1. A 640-wide frame
            // from Left 0 has Right 639.
            EXPECT_EQ(placed.Right - placed.Left + 1, size.width);
            EXPECT_EQ(placed.Bottom - placed.Top + 1, size.height);
        }
    }
    // No preset may report an error through the fake.
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(MainWindowMade, ToolbarButtonsLeftToRightRunTheirMenuCommands)
{
    std::vector<QToolButton*> buttons;
    // Direct children only, so widgets inside the buttons are not counted.
    for (QToolButton* button : mainWindow.toolbar()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        buttons.push_back(button);
    // Sorted by x so the order matches toolbarLine however the children were created.
    std::ranges::sort(buttons, {}, [](const QWidget* w) { return w->x(); });
    ASSERT_EQ(buttons.size(), std::size(toolbarLine));

    for (size_t i = 0; i < buttons.size(); ++i) {
        const ToolbarButtonLine& line = toolbarLine[i];
        QToolButton* button = buttons[i];
        SCOPED_TRACE(QString(line.caption + u(line.toolTip)).toStdString());
        QAction* command = nullptr;
        if (line.command) {
            command = mainWindow.action(*line.command);
            EXPECT_EQ(button, mainWindow.toolbarButton(*line.command));
        } else {
            const size_t preset = i - 5;  // after the five command buttons
            command = mainWindow.presetItem(picture::fullScreenPresets.at(preset));
            EXPECT_EQ(button, mainWindow.presetButtons().at(qsizetype(preset)));
        }
        EXPECT_EQ(button->toolTip(), u(line.toolTip));
        EXPECT_TRUE(button->statusTip().isEmpty());
        EXPECT_EQ(button->text(), QString::fromLatin1(line.caption));
        // A caption wider than the button's contents would be cut off.
        EXPECT_LE(textWidth(button, button->text()), button->contentsRect().width()) << "the caption is cut";
        EXPECT_EQ(button->isEnabled(), line.enabled);
        // Only command buttons have glyphs. Their disabled pixmap must differ so the off state
        // shows.
        if (line.command) {
            EXPECT_EQ(button->iconSize(), QSize(20, 20));
            const QImage normal = button->icon().pixmap(20, 20, QIcon::Normal).toImage();
            const QImage greyed = button->icon().pixmap(20, 20, QIcon::Disabled).toImage();
            EXPECT_EQ(normal.size(), QSize(20, 20));
            EXPECT_NE(normal, greyed);
        }

        // The button follows its menu item and runs the same command.
        command->setEnabled(false);
        // The button's state comes from its action. The action is re-enabled before the click
        // because a disabled button ignores clicks.
        EXPECT_FALSE(button->isEnabled());
        command->setEnabled(true);
        EXPECT_TRUE(button->isEnabled());
        // One click must trigger the command exactly once.
        QSignalSpy triggered(command, &QAction::triggered);
        button->click();
        EXPECT_EQ(triggered.count(), 1);
    }
}

// The toolbar's controls all show, whole: each lies inside the bar, none
// covers another (neighbouring buttons share a border line, as the buttons
// of a group do), and each text fits its control.
TEST_F(MainWindowMade, ToolbarControlsShowWhole)
{
    QWidget* bar = mainWindow.toolbar();
    const QList<QWidget*> controls = bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The ten buttons plus three more controls.
    ASSERT_EQ(controls.size(), qsizetype(std::size(toolbarLine) + 3));  // and ZOOM, the zoom text, the up-down
    for (const QWidget* control : controls) {
        EXPECT_TRUE(bar->rect().contains(control->geometry())) << control->metaObject()->className();
        for (const QWidget* other : controls) {
            // Two controls overlap by their shared pixels. Neighbours may share a single column,
            // as with a right edge at 31 meeting a left edge at 31.
            const QRect shared = control->geometry() & other->geometry();
            // Skips comparing a control with itself, whose overlap is its whole area.
            if (control == other)
                continue;
            EXPECT_TRUE(shared.isEmpty() || shared.width() == 1) << control->x() << " and " << other->x();
        }
    }

    QLabel* zoom = nullptr;
    // The ZOOM label is the direct-child label that is not the zoom text. If there were several,
    // the last one found would be taken.
    for (QLabel* label : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label != mainWindow.zoomText())
            zoom = label;
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->text(), QStringLiteral("ZOOM"));
    EXPECT_LE(textWidth(zoom, zoom->text()), zoom->contentsRect().width());
    // The capital letters must fit the height as well as the width.
    EXPECT_LE(zoom->fontMetrics().capHeight(), zoom->contentsRect().height());
    // The zoom text: empty until a document is shown, then each scale centred in the box.
    QLabel* zoomText = mainWindow.zoomText();
    EXPECT_TRUE(zoomText->text().isEmpty());
    EXPECT_EQ(zoomText->alignment(), Qt::AlignCenter);
    // These scales must fit in the box before any document sets one.
    for (const char* scale : {"100%", "50%", "25%"})
        EXPECT_LE(textWidth(zoomText, QString::fromLatin1(scale)), zoomText->contentsRect().width()) << scale;
    EXPECT_LE(zoomText->fontMetrics().capHeight(), zoomText->contentsRect().height());
    // Both arrows of the up-down can be seen and clicked.
    EXPECT_GT(mainWindow.zoomSteps()->upArrow()->height(), 4);
    EXPECT_GT(mainWindow.zoomSteps()->downArrow()->height(), 4);

    // A hint shows whole in the status bar, which starts empty.
    EXPECT_GE(mainWindow.statusBar()->height(), mainWindow.statusBar()->fontMetrics().height());
    EXPECT_TRUE(mainWindow.statusBar()->currentMessage().isEmpty());
}
