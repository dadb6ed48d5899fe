// The main window: its command table, toolbar, hints and window commands.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "windows/ScreenMenus.h"
#include "platform/SpeedButton.h"

namespace {

// Turns a UTF-8 literal from the tables into a QString, so captions and hints compare with Qt's
// text. An empty hint gives an empty string.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// One expected line of the menu tree. A title or submenu sets `menu` and is matched through its
// menuAction. An item or separator sets `item` and is matched directly. The unused member is null.
struct MenuRow {
    // 0 for a menu-bar title, 1 for its items, 2 for a submenu's items. These are the depths
    // `walk` records.
    int depth;
    QMenu* TMainForm::*menu;    // set for a menu title or submenu
    QAction* TMainForm::*item;  // set for an item or separator
    const char* caption;        // "-" for a separator
    const char* hint;
    // The state the form sets. Because the test expects isEnabled to equal enabled && visible, a
    // hidden row never reads as enabled.
    bool enabled;
    bool visible;
};

// Typed null pointers-to-member, so a table row can leave its unused member empty. The test
// branches on `row.menu` being non-null.
constexpr QMenu* TMainForm::*noMenu = nullptr;
constexpr QAction* TMainForm::*noItem = nullptr;

// The menu in tree order, with the state each item has in the form.
const MenuRow commandTable[] = {
    {0, &TMainForm::File1, noItem, "ﾌｧｲﾙ(&F)", "ﾌｧｲﾙ操作に関するｺﾏﾝﾄﾞ", true, true},
    {1, noMenu, &TMainForm::FileNewItem, "新規作成(&N)", "新規ﾌｧｲﾙの作成", false, false},
    {1, noMenu, &TMainForm::FileOpenItem, "開く(&O)", "既存のﾌｧｲﾙを開く", true, true},
    {1, noMenu, &TMainForm::FileCloseItem, "閉じる(&C)", "ﾌｧｲﾙを閉じる", true, true},
    {1, noMenu, &TMainForm::FileSaveItem, "上書き保存(&S)", "ﾌｧｲﾙを保存する", true, true},
    {1, noMenu, &TMainForm::FileSaveAsItem, "名前を付けて保存(&A)...", "ﾌｧｲﾙに別の名前を付けて保存", true, true},
    {1, noMenu, &TMainForm::N1, "-", "", true, true},
    {1, noMenu, &TMainForm::mWP, "壁紙に設定：中央(&W)", "", false, true},
    {1, noMenu, &TMainForm::mTile, "壁紙に設定：タイル(&T)", "", false, true},
    {1, noMenu, &TMainForm::N2, "-", "", true, true},
    {1, noMenu, &TMainForm::FileExitItem, "終了(&X)", "ｱﾌﾟﾘｹｰｼｮﾝの終了", true, true},
    {0, &TMainForm::Edit1, noItem, "編集(&E)", "", true, true},
    {1, noMenu, &TMainForm::CutItem, "切り取り(&T)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ切り取り", false, false},
    {1, noMenu, &TMainForm::CopyItem, "ｺﾋﾟｰ(&C)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ", false, true},
    {1, &TMainForm::mSCopy, noItem, "特殊ｺﾋﾟｰ(&S)", "", false, true},
    {2, noMenu, &TMainForm::mS1, "横縦比４：３用画像を５：４用にコピー", "", true, true},
    {2, noMenu, &TMainForm::mS2, "横縦比５：４用画像を４：３用にコピー", "", true, false},
    {1, noMenu, &TMainForm::PasteItem, "貼り付け(&P)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞから貼り付け", true, true},
    {0, &TMainForm::Show1, noItem, "表示(&V)", "", true, true},
    {1, noMenu, &TMainForm::mLarge, "拡大(&L)", "", false, true},
    {1, noMenu, &TMainForm::mSmall, "縮小(&S)", "", false, true},
    {0, &TMainForm::Area, noItem, "範囲指定(&A)", "", true, true},
    {1, &TMainForm::mFullScreen, noItem, "全画面ｻｲｽﾞ(&F)", "", true, true},
    {2, noMenu, &TMainForm::A640, "640*480(&1)", "", false, true},
    {2, noMenu, &TMainForm::A800, "800*600(&2)", "", false, true},
    {2, noMenu, &TMainForm::A1024, "1024*768(&3)", "", false, true},
    {2, noMenu, &TMainForm::A1152, "1152*864(&4)", "", false, true},
    {2, noMenu, &TMainForm::A1280, "1280*1024(&5)", "", false, true},
    {1, &TMainForm::mHalf, noItem, "画面２分割ｻｲｽﾞ(&H)", "", true, true},
    {2, noMenu, &TMainForm::B320, "320*480(&1)", "", false, true},
    {2, noMenu, &TMainForm::B400, "400*600(&2)", "", false, true},
    {2, noMenu, &TMainForm::B512, "512*768(&3)", "", false, true},
    {2, noMenu, &TMainForm::B576, "576*864(&4)", "", false, true},
    {2, noMenu, &TMainForm::B640, "640*1024(&5)", "", false, true},
    {0, &TMainForm::Window1, noItem, "ｳｨﾝﾄﾞｳ(&W)", "ｳｨﾝﾄﾞｳ操作に関するｺﾏﾝﾄﾞ", true, true},
    {1, noMenu, &TMainForm::FitSize, "画像の大きさに合わせる", "", false, false},
    {1, noMenu, &TMainForm::WindowCascadeItem, "重ねて表示(&C)", "ｳｨﾝﾄﾞｳを重なりあうように並べ直す", false, false},
    {1, noMenu, &TMainForm::WindowTileItem, "並べて表示(&T)", "ｳｨﾝﾄﾞｳを重ならないように並べ直す", false, false},
    {1, noMenu, &TMainForm::WindowArrangeItem, "ｱｲｺﾝの整列(&A)", "ｱｲｺﾝをｳｨﾝﾄﾞｳの下に並べ直す", false, true},
    {1, noMenu, &TMainForm::WindowMinimizeItem, "すべてをｱｲｺﾝ化(&M)", "すべてのｳｨﾝﾄﾞｳをｱｲｺﾝ状態にする", false, true},
    {0, &TMainForm::Help1, noItem, "ﾍﾙﾌﾟ(&H)", "ﾄﾋﾟｯｸの検索", true, true},
    {1, noMenu, &TMainForm::mManual, "使用方法(&H)", "", true, true},
    {1, noMenu, &TMainForm::mPictrim, "Pictrimについて(&K)", "", true, true},
    {1, noMenu, &TMainForm::HelpAboutItem, "ﾊﾞｰｼﾞｮﾝ情報(&A)", "", true, true},
};

// One action in the order `walk` met it, with its nesting depth.
struct WalkedItem {
    int depth;
    QAction* action;
};

// The menu tree in order, leaving out what the program adds (listed
// elsewhere, after the form's own items).
void walk(const QList<QAction*>& actions, int depth, std::vector<WalkedItem>& out, const QList<QMenu*>& added)
{
    // Depth-first and pre-order: each action is pushed before the actions of its submenu. For
    // example, the File title lands at depth 0 and its first item at depth 1.
    for (QAction* action : actions) {
        // Skips the screen menus added at run time, together with all their items, because the
        // table does not list them.
        if (added.contains(action->menu()))
            continue;
        out.push_back({depth, action});
        // Only actions that own a submenu are descended into. Plain items and separators stop
        // here.
        if (action->menu())
            walk(action->menu()->actions(), depth + 1, out, added);
    }
}

// One toolbar button as the form builds it: where it sits in SpeedPanel, its tip or caption, and
// the menu action it mirrors.
struct ButtonRow {
    platform::SpeedButton* TMainForm::*button;
    // Left, top, width, height in the panel. OpenBtn at {7, 2, 25, 25} spans x 7 to 31 and SaveBtn
    // starts at 31, so the two share one pixel column.
    QRect place;
    const char* toolTip;
    const char* caption;
    // The action whose enabled state the button follows and which a click on it triggers.
    QAction* TMainForm::*command;
    bool enabled;
    // The five command buttons have an icon. The size buttons have only a caption and no tooltip.
    bool hasGlyph;
};

const ButtonRow toolbarTable[] = {
    {&TMainForm::OpenBtn, {7, 2, 25, 25}, "開く", "", &TMainForm::FileOpenItem, true, true},
    {&TMainForm::SaveBtn, {31, 2, 25, 25}, "上書き保存", "", &TMainForm::FileSaveItem, false, true},
    {&TMainForm::CopyBtn, {64, 2, 25, 25}, "ｺﾋﾟｰ", "", &TMainForm::CopyItem, false, true},
    {&TMainForm::PasteBtn, {88, 2, 25, 25}, "貼り付け", "", &TMainForm::PasteItem, true, true},
    {&TMainForm::ExitBtn, {120, 2, 25, 25}, "終了", "", &TMainForm::FileExitItem, true, true},
    {&TMainForm::SpeedButton1, {248, 2, 25, 25}, "", "640", &TMainForm::A640, false, false},
    {&TMainForm::SpeedButton2, {272, 2, 25, 25}, "", "800", &TMainForm::A800, false, false},
    {&TMainForm::SpeedButton3, {296, 2, 29, 25}, "", "1024", &TMainForm::A1024, false, false},
    {&TMainForm::SpeedButton4, {324, 2, 29, 25}, "", "1152", &TMainForm::A1152, false, false},
    {&TMainForm::SpeedButton5, {352, 2, 29, 25}, "", "1200", &TMainForm::A1280, false, false},
};

}  // namespace

TEST(MainFormTable, MenuTreeCaptionsHintsAndStatesAsTheFormHasThem)
{
    platform::substituteWindowsFonts();
    FakeOutside fake;
    TMainForm form(fake.outside());  // never shown: no command-state update has run

    std::vector<WalkedItem> walked;
    walk(form.MainMenu1->actions(), 0, walked, {form.ScreenAreas->CurrentScreens, form.ScreenAreas->WideScreens});
    // Stops the test on a count mismatch, so the loop never indexes past either list.
    ASSERT_EQ(walked.size(), std::size(commandTable));
    for (size_t i = 0; i < walked.size(); ++i) {
        const MenuRow& row = commandTable[i];
        QAction* action = walked[i].action;
        SCOPED_TRACE(std::string("row ") + std::to_string(i) + " " + row.caption);
        EXPECT_EQ(walked[i].depth, row.depth);
        // A title is found in its parent's list through menuAction, not through the QMenu itself.
        if (row.menu)
            EXPECT_EQ(action, (form.*row.menu)->menuAction());
        else
            EXPECT_EQ(action, form.*row.item);
        // A separator has no caption to compare, so only its kind is checked.
        if (std::string(row.caption) == "-")
            EXPECT_TRUE(action->isSeparator());
        else
            EXPECT_EQ(action->text(), u(row.caption));
        EXPECT_EQ(action->statusTip(), u(row.hint));
        // Qt keeps a hidden action disabled whatever it is told.
        EXPECT_EQ(action->isEnabled(), row.enabled && row.visible);
        EXPECT_EQ(action->isVisible(), row.visible);
        // No item on this form carries a shortcut.
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
}

TEST(MainFormTable, ToolbarButtonsAtTheirPlacesRunTheirMenuCommands)
{
    platform::substituteWindowsFonts();
    FakeOutside fake;
    TMainForm form(fake.outside());
    // The buttons sit at y 2 and are 25 high, so they end at row 26, inside the 30-pixel panel.
    EXPECT_EQ(form.SpeedPanel->height(), 30);

    for (const ButtonRow& row : toolbarTable) {
        // Resolves each member pointer against this form instance.
        platform::SpeedButton* button = form.*row.button;
        QAction* command = form.*row.command;
        SCOPED_TRACE(QString(row.caption + u(row.toolTip)).toStdString());
        EXPECT_EQ(button->parentWidget(), form.SpeedPanel);
        EXPECT_EQ(button->geometry(), row.place);
        EXPECT_EQ(button->toolTip(), u(row.toolTip));
        EXPECT_TRUE(button->statusTip().isEmpty());
        // Latin-1 is enough because the captions are ASCII digits or empty.
        EXPECT_EQ(button->text(), QString::fromLatin1(row.caption));
        EXPECT_EQ(button->isEnabled(), row.enabled);
        if (row.hasGlyph) {
            EXPECT_EQ(button->iconSize(), QSize(20, 20));
            // A disabled pixmap that differs from the normal one shows the glyph is greyed when
            // the command is off.
            const QImage normal = button->icon().pixmap(20, 20, QIcon::Normal).toImage();
            const QImage greyed = button->icon().pixmap(20, 20, QIcon::Disabled).toImage();
            EXPECT_EQ(normal.size(), QSize(20, 20));
            EXPECT_NE(normal, greyed);
        }

        // The button follows its menu item and runs the same command.
        command->setEnabled(false);
        // The button's enabled state comes from its action. The action is re-enabled before the
        // click because a disabled button ignores clicks.
        EXPECT_FALSE(button->isEnabled());
        command->setEnabled(true);
        EXPECT_TRUE(button->isEnabled());
        // Exactly one trigger per click: the button neither fails to fire the command nor fires it
        // twice.
        QSignalSpy triggered(command, &QAction::triggered);
        button->click();
        EXPECT_EQ(triggered.count(), 1);
    }

    EXPECT_EQ(form.Label1->text(), QStringLiteral("ZOOM"));
    // At its own place and size, clear of the zoom text: the text fits it.
    EXPECT_EQ(form.Label1->geometry(), QRect(152, 8, 32, 12));
    EXPECT_LE(form.Label1->fontMetrics().horizontalAdvance(form.Label1->text()), 32);
    EXPECT_EQ(form.StaticText1->geometry(), QRect(188, 7, 37, 15));
    EXPECT_TRUE(form.StaticText1->text().isEmpty());
    EXPECT_EQ(form.StaticText1->alignment(), Qt::AlignCenter);
    // Ends at x 240, clear of the first size button at 248.
    EXPECT_EQ(form.UpDown1->geometry(), QRect(224, 2, 17, 25));
    // A range of 0 to 10000 with the position starting at 5000.
    EXPECT_EQ(form.UpDown1->Min, 0);
    EXPECT_EQ(form.UpDown1->Max, 10000);
    EXPECT_EQ(form.UpDown1->Position, 5000);
    // The status bar is 19 high and shows no message before any hint.
    EXPECT_EQ(form.StatusBar->height(), 19);
    EXPECT_TRUE(form.StatusBar->currentMessage().isEmpty());
}
