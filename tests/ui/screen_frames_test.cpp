// Frames for today's screens in the windows: the two Area submenus, the
// frames their items place, the arrow keys, and the status bar's readout.
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <set>

#include "DocumentFixture.h"
#include "platform/BezelGaps.h"
#include "windows/BezelDialog.h"
#include "windows/FrameReadoutLabel.h"
#include "windows/ScreenMenus.h"
#include "platform/Monitors.h"

namespace {

using picture::FrameRect;
using testdoc::samePixels;
using testdoc::withOutline;

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The letter after "&" in a caption.
QChar accessKeyOf(const QString& caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at < 0 || at + 1 >= caption.size() ? QChar() : caption[at + 1].toUpper();
}

// A settings folder of the test's own ($XDG_CONFIG_HOME) for as long as it lives.
class ConfigHome {
public:
    ConfigHome() : before_(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8()); }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", before_); }
    QString settingsFile() const { return dir_.path() + "/pictrim/pictrim.conf"; }
    void write(const QByteArray& contents) const
    {
        QDir().mkpath(dir_.path() + "/pictrim");
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

private:
    QTemporaryDir dir_;
    QByteArray before_;
};

// The kept gaps as the settings file holds them; a damaged file or list is
// ignored as a whole, and what is kept reads back.
TEST(BezelGaps, ReadBackWhatIsKeptAndIgnoreWhatIsDamaged)
{
    using namespace std::literals;
    const struct {
        std::string_view contents;
        std::vector<double> gaps;
    } cases[] = {
        {"", {}},
        {"[Bezels]\nGapsMm=20\n", {20}},
        {"[Bezels]\nGapsMm=20, 7.5, 0\n", {20, 7.5, 0}},
        {"[Bezels]\nGapsMm=500\n", {500}},
        {"[Bezels]\nGapsMm=20, abc\n", {}},
        {"[Bezels]\nGapsMm=-3\n", {}},
        {"[Bezels]\nGapsMm=500.5\n", {}},
        {"[Bezels]\nGapsMm=nan\n", {}},
        {"[Bezels]\nGapsMm=inf\n", {}},
        {"[Bezels]\nGapsMm=1e999\n", {}},
        {"[Bezels]\nGapsMm=@Invalid()\n", {}},
        {"[Bezels]\nGapsMm=@ByteArray(\\0\\x1)\n", {}},
        {"\xff\xfe\0\0[[[\n=\n"sv, {}},
    };
    for (const auto& c : cases) {
        ConfigHome home;
        home.write(QByteArray(c.contents.data(), qsizetype(c.contents.size())));
        EXPECT_EQ(platform::bezelGaps(), c.gaps) << c.contents;
        // Keeping new gaps over any of them works and reads back.
        platform::keepBezelGaps({12.5, 3});
        EXPECT_EQ(platform::bezelGaps(), (std::vector<double>{12.5, 3})) << c.contents;
    }

    // A file Qt cannot read is kept aside, not written over.
    ConfigHome damaged;
    const QByteArray unreadable("\xff\xfe\0\0[[[\n=\n", 10);
    damaged.write(unreadable);
    platform::keepBezelGaps({8});
    QFile aside(damaged.settingsFile() + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), unreadable);
    EXPECT_EQ(platform::bezelGaps(), std::vector<double>{8});

    ConfigHome nothing;
    EXPECT_TRUE(platform::bezelGaps().empty());
    platform::keepBezelGaps({4});
    EXPECT_EQ(platform::bezelGaps(), std::vector<double>{4});
}

// Gaps that cannot be written are an error in the program's words, not
// silently lost.
TEST(BezelGaps, KeepingWhereNoFileCanBeMadeIsAnError)
{
    ConfigHome home;
    home.write("");
    QFile(home.settingsFile()).remove();
    // The settings folder is a file: nothing can be made under it.
    QFile blocker(home.settingsFile().section('/', 0, -2));
    QDir(blocker.fileName()).removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        platform::keepBezelGaps({20});
        ADD_FAILURE() << "no error";
    } catch (const picture::Error& e) {
        EXPECT_EQ(e.kind(), picture::ErrorKind::CreateFailed);
        EXPECT_TRUE(QString::fromStdString(e.what()).endsWith(u8"を作成できません")) << e.what();
    }
}

class ScreenFrames : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        mainWindow->resize(1700, 1400);
    }

    DocumentWindow* open(int32_t width, int32_t height, const char* name = "/pictures/a.bmp")
    {
        original = testdoc::patterned(width, height);
        doc = testdoc::documentWith(*mainWindow, QString::fromUtf8(name), original.clone());
        QCoreApplication::processEvents();
        return doc;
    }

    QMenu* currentScreens() const { return mainWindow->screenMenus()->currentScreens(); }
    QMenu* wideScreens() const { return mainWindow->screenMenus()->wideScreens(); }
    QString readout() const { return mainWindow->statusBar()->findChild<FrameReadoutLabel*>()->text(); }

    // The item of a submenu whose caption begins with the text.
    static QAction* item(QMenu* menu, const QString& begins)
    {
        for (QAction* action : menu->actions())
            if (action->text().startsWith(begins))
                return action;
        ADD_FAILURE() << "no item " << begins.toStdString();
        return nullptr;
    }

    // A key pressed where the keyboard is: the focus of the active window.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    void rightDrag(QPoint from, int dx)
    {
        QTest::mousePress(doc->view(), Qt::RightButton, {}, from);
        QTest::mouseMove(doc->view(), from + QPoint(dx, 0));
        QTest::mouseRelease(doc->view(), Qt::RightButton, {}, from + QPoint(dx, 0));
    }

    picture::Bitmap original;
    DocumentWindow* doc = nullptr;
};

const char* const wideCaptions[] = {
    "1366*768(&1)",  "1600*900(&2)",  "1920*1080(&3)", "1920*1200(&4)", "2560*1080(&5)",  "2560*1440(&6)",
    "2560*1600(&7)", "3440*1440(&8)", "3840*2160(&9)", "5120*1440(&A)", "5120*2880(&B)",
};

TEST_F(ScreenFrames, SubmenusComeAfterTheAreaItemsWithTheirOwnAccessKeysAndHints)
{
    const QList<QAction*> area = mainWindow->menu(Menu::Area)->actions();
    ASSERT_EQ(area.size(), 5);
    EXPECT_EQ(area[0], mainWindow->menu(Menu::FullScreen)->menuAction());
    EXPECT_EQ(area[1], mainWindow->menu(Menu::HalfScreen)->menuAction());
    EXPECT_EQ(area[2], currentScreens()->menuAction());
    EXPECT_EQ(area[3], wideScreens()->menuAction());
    EXPECT_EQ(area[2]->text(), u("現在の画面(&S)"));
    EXPECT_EQ(area[3]->text(), u("ﾜｲﾄﾞ画面(&W)"));
    EXPECT_EQ(area[4], mainWindow->action(Command::LargestFrame));

    for (QMenu* menu : {mainWindow->menu(Menu::Area), currentScreens(), wideScreens()}) {
        std::set<QChar> keys;
        for (QAction* action : menu->actions()) {
            const QChar key = accessKeyOf(action->text());
            EXPECT_FALSE(key.isNull()) << action->text().toStdString();
            EXPECT_TRUE(keys.insert(key).second) << "access key clash: " << action->text().toStdString();
        }
    }

    const QList<QAction*> wide = wideScreens()->actions();
    ASSERT_EQ(wide.size(), qsizetype(std::size(wideCaptions)));
    for (qsizetype i = 0; i < wide.size(); ++i)
        EXPECT_EQ(wide[i]->text(), QString::fromLatin1(wideCaptions[i]));
    EXPECT_EQ(item(wideScreens(), u("2560*1080"))->statusTip(), u("横縦比21:9の画面の大きさで範囲を指定"));
    EXPECT_EQ(currentScreens()->actions().value(0)->statusTip(), u("このﾓﾆﾀｰの画素数で範囲を指定"));

    // A highlighted new item shows its hint in the status bar like the others.
    QMenuBar* bar = mainWindow->menuBar();
    QMenu* areaMenu = mainWindow->menu(Menu::Area);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(areaMenu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(areaMenu));
    QTest::mouseMove(areaMenu, areaMenu->actionGeometry(area[3]).center());
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), u("最近の画面の大きさで範囲を指定"));
    areaMenu->hide();
}

TEST_F(ScreenFrames, CurrentScreensListsTheOneMonitorQtReportsWithoutASpan)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize device = screen->geometry().size() * screen->devicePixelRatio();
    ASSERT_TRUE(screen->name().isEmpty());  // the offscreen platform's one screen has no name
    const QList<QAction*> items = currentScreens()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("%1*%2(&1)").arg(device.width()).arg(device.height()));

    // Rebuilt, not appended to, each time it opens.
    emit currentScreens()->aboutToShow();
    EXPECT_EQ(currentScreens()->actions().size(), 1);
}

TEST_F(ScreenFrames, ItemsEnableAndPlaceTheirFramesWithTheOtherAreaItems)
{
    for (QMenu* menu : {currentScreens(), wideScreens()})
        for (QAction* action : menu->actions())
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    open(800, 600);
    for (QMenu* menu : {currentScreens(), wideScreens()})
        for (QAction* action : menu->actions())
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    emit currentScreens()->aboutToShow();  // a list made again takes the state too
    EXPECT_TRUE(currentScreens()->actions().value(0)->isEnabled());

    // Closing the last document leaves the Area items as they were.
    doc->close();
    settle();
    EXPECT_TRUE(mainWindow->presetItem({640, 480})->isEnabled());
    EXPECT_TRUE(item(wideScreens(), u("1920*1080"))->isEnabled());
    // ... and, enabled with no document, they do nothing.
    item(wideScreens(), u("1920*1080"))->trigger();
    EXPECT_TRUE(fake.errors.empty());
}

struct Placement {
    const char* size;
    FrameRect small;  // on 1000 x 700
    FrameRect large;  // on 6000 x 4000
    FrameRect odd;    // on 2561 x 1441
};

const Placement placements[] = {
    {"1366*768", {-183, -34, 1182, 733}, {2317, 1616, 3682, 2383}, {597, 336, 1962, 1103}},
    {"1600*900", {-300, -100, 1299, 799}, {2200, 1550, 3799, 2449}, {480, 270, 2079, 1169}},
    {"1920*1080", {-460, -190, 1459, 889}, {2040, 1460, 3959, 2539}, {320, 180, 2239, 1259}},
    {"1920*1200", {-460, -250, 1459, 949}, {2040, 1400, 3959, 2599}, {320, 120, 2239, 1319}},
    {"2560*1080", {-780, -190, 1779, 889}, {1720, 1460, 4279, 2539}, {0, 180, 2559, 1259}},
    {"2560*1440", {-780, -370, 1779, 1069}, {1720, 1280, 4279, 2719}, {0, 0, 2559, 1439}},
    {"2560*1600", {-780, -450, 1779, 1149}, {1720, 1200, 4279, 2799}, {0, -79, 2559, 1520}},
    {"3440*1440", {-1220, -370, 2219, 1069}, {1280, 1280, 4719, 2719}, {-439, 0, 3000, 1439}},
    {"3840*2160", {-1420, -730, 2419, 1429}, {1080, 920, 4919, 3079}, {-639, -359, 3200, 1800}},
    {"5120*1440", {-2060, -370, 3059, 1069}, {440, 1280, 5559, 2719}, {-1279, 0, 3840, 1439}},
    {"5120*2880", {-2060, -1090, 3059, 1789}, {440, 560, 5559, 3439}, {-1279, -719, 3840, 2160}},
};

TEST_F(ScreenFrames, EveryWideSizePlacesItsFrameCentredLikeThePresets)
{
    struct Picture {
        int32_t width, height;
        FrameRect Placement::*placed;
    } pictures[] = {{1000, 700, &Placement::small}, {6000, 4000, &Placement::large}, {2561, 1441, &Placement::odd}};
    for (const Picture& p : pictures) {
        open(p.width, p.height);
        for (const Placement& row : placements) {
            SCOPED_TRACE(std::string(row.size) + " on " + std::to_string(p.width));
            item(wideScreens(), QString::fromLatin1(row.size))->trigger();
            EXPECT_TRUE(doc->frame().HasSelection);
            EXPECT_EQ(doc->frame().Selection, row.*p.placed);
        }
        // Drawn in XOR like any frame, every earlier one erased.
        EXPECT_TRUE(samePixels(doc->picture(), withOutline(original, placements[std::size(placements) - 1].*p.placed)));
        doc->close();
        settle();
    }
}

TEST_F(ScreenFrames, RightDragsKeepTheWideAspects)
{
    // Each frame placed on 6000 x 4000 and narrowed by 100 pixels: the rows
    // follow at (H + 1) / (W + 1) of its size.
    const struct {
        const char* size;
        int32_t rows;
    } rows[] = {
        {"1366*768", 712},   {"1600*900", 844},   {"1920*1080", 1024}, {"1920*1200", 1137},
        {"2560*1080", 1038}, {"2560*1440", 1384}, {"2560*1600", 1537}, {"3440*1440", 1398},
        {"3840*2160", 2104}, {"5120*1440", 1412}, {"5120*2880", 2824},
    };
    open(6000, 4000);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        item(wideScreens(), QString::fromLatin1(row.size))->trigger();
        const FrameRect placed = doc->frame().Selection;
        rightDrag(doc->frameCentreOnView(), -100);
        const FrameRect s = doc->frame().Selection;
        EXPECT_EQ((FrameRect{placed.Left, placed.Top, placed.Right - 100, placed.Top + row.rows - 1}), s);
    }
}

TEST_F(ScreenFrames, ArrowKeysMoveTheFrameLikeADragAndStopAtTheEdges)
{
    open(2561, 1441);
    const FrameRect before = doc->frame().Selection;
    key(Qt::Key_Right);  // no frame: nothing moves, nothing is drawn
    EXPECT_FALSE(doc->frame().HasSelection);
    EXPECT_EQ(doc->frame().Selection, before);
    EXPECT_TRUE(samePixels(doc->picture(), original));

    item(wideScreens(), u("1920*1080"))->trigger();  // (320, 180)-(2239, 1259)
    key(Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Up);
    EXPECT_EQ(doc->frame().Selection, (FrameRect{301, 189, 2220, 1268}));
    EXPECT_TRUE(samePixels(doc->picture(), withOutline(original, doc->frame().Selection)));

    // 2560*1440 leaves one column and one row: one step each way, then it is held.
    item(wideScreens(), u("2560*1440"))->trigger();
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(doc->frame().Selection, (FrameRect{1, 0, 2560, 1439}));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(doc->frame().Selection, (FrameRect{1, 1, 2560, 1440}));
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(doc->frame().Selection, (FrameRect{0, 0, 2559, 1439}));

    // At 50 % a key still steps one picture pixel; other modifiers are not ours.
    mainWindow->runCommand(Command::Reduce);
    key(Qt::Key_Right);
    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(doc->frame().Selection, (FrameRect{1, 0, 2560, 1439}));
    EXPECT_TRUE(samePixels(doc->picture(), withOutline(original, doc->frame().Selection)));
    EXPECT_TRUE(testdoc::viewShows(doc->view(), doc->picture(), 2));
}

TEST_F(ScreenFrames, ArrowKeysGoBackToTheDocumentWhenTheMenusAreLeftWithEscape)
{
    open(2561, 1441);
    item(wideScreens(), u("1920*1080"))->trigger();  // (320, 180)-(2239, 1259)
    QWidget* keysBefore = QApplication::focusWidget();
    // Alt+A, S: the Area menu and its current-screens submenu; Esc, Esc.
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), mainWindow->menu(Menu::Area));
    QTest::keyClick(mainWindow->menu(Menu::Area), Qt::Key_S);
    ASSERT_EQ(QApplication::activePopupWidget(), currentScreens());
    QTest::keyClick(currentScreens(), Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), mainWindow->menu(Menu::Area));
    QTest::keyClick(mainWindow->menu(Menu::Area), Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    // The offscreen platform leaves the closed menu the active window, where
    // an X server gives the main window its activation back.
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    QCoreApplication::processEvents();

    EXPECT_EQ(QApplication::focusWidget(), keysBefore);
    EXPECT_EQ(mainWindow->menuBar()->activeAction(), nullptr) << "a menu title is still highlighted";
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(doc->frame().Selection, (FrameRect{321, 181, 2240, 1260}));

    // Alt alone still hands the keys to the bar, to choose a menu with.
    key(Qt::Key_Alt);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), mainWindow->menuBar());
    key(Qt::Key_Right);
    EXPECT_EQ(doc->frame().Selection, (FrameRect{321, 181, 2240, 1260}));
}

TEST_F(ScreenFrames, ReadoutFollowsPresetsDragsKeysZoomAndTheActiveDocument)
{
    EXPECT_EQ(readout(), "");
    DocumentWindow* first = open(3000, 2000, "/pictures/first.bmp");
    EXPECT_EQ(readout(), "");  // a document without a frame
    item(wideScreens(), u("1920*1080"))->trigger();
    EXPECT_EQ(readout(), "1920*1080 (540, 460)");
    const QPoint at = first->frameCentreOnView();  // where the view was scrolled to
    QTest::mousePress(first->view(), Qt::LeftButton, {}, at);
    QTest::mouseMove(first->view(), at + QPoint(10, -5));
    EXPECT_EQ(readout(), "1920*1080 (550, 455)");
    QTest::mouseRelease(first->view(), Qt::LeftButton, {}, at + QPoint(10, -5));
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(readout(), "1920*1080 (540, 455)");
    rightDrag(at, -20);
    EXPECT_EQ(readout(), "1900*1069 → 1920*1080 (540, 455)");
    mainWindow->runCommand(Command::Reduce);  // picture pixels: the zoom changes nothing
    EXPECT_EQ(readout(), "1900*1069 → 1920*1080 (540, 455)");
    QTest::mousePress(first->view(), Qt::LeftButton, {}, {200, 200});
    QTest::mouseMove(first->view(), {203, 200});
    QTest::mouseRelease(first->view(), Qt::LeftButton, {}, {203, 200});
    EXPECT_EQ(readout(), "1900*1069 → 1920*1080 (546, 455)");

    // A hint on the left leaves the readout at the right.
    mainWindow->statusBar()->showMessage(u("既存のﾌｧｲﾙを開く"));
    EXPECT_TRUE(mainWindow->statusBar()->findChild<FrameReadoutLabel*>()->isVisible());
    EXPECT_EQ(readout(), "1900*1069 → 1920*1080 (546, 455)");

    DocumentWindow* second = open(800, 600, "/pictures/second.bmp");
    EXPECT_EQ(readout(), "");
    mainWindow->presetItem({1024, 768})->trigger();
    EXPECT_EQ(readout(), "1024*768 (-112, -84)");
    mainWindow->documentArea()->setActiveSubWindow(first);
    EXPECT_EQ(readout(), "1900*1069 → 1920*1080 (546, 455)");
    key(Qt::Key_Down);  // keys and drags of the one shown are followed again
    EXPECT_EQ(readout(), "1900*1069 → 1920*1080 (546, 456)");
    second->close();
    settle();
    EXPECT_EQ(readout(), "1900*1069 → 1920*1080 (546, 456)");
    first->close();
    settle();
    EXPECT_EQ(readout(), "");
}

TEST_F(ScreenFrames, AFrameWithNoPixelsReadsZeroAndNoCopyTakesIt)
{
    // Both buttons held: the move step carries the overhanging frame past
    // the picture, and the resize step then holds its right edge at the
    // picture's, left of its left edge.
    open(800, 600);
    mainWindow->presetItem({1024, 768})->trigger();
    QTest::mousePress(doc->view(), Qt::LeftButton, {}, {100, 100});
    QTest::mousePress(doc->view(), Qt::RightButton, {}, {100, 100});
    QTest::mouseMove(doc->view(), {1100, 100});
    QTest::mouseRelease(doc->view(), Qt::RightButton, {}, {1100, 100});
    QTest::mouseRelease(doc->view(), Qt::LeftButton, {}, {1100, 100});
    ASSERT_EQ(doc->frame().Selection, (FrameRect{888, -84, 799, -151}));
    EXPECT_EQ(readout(), "0*0 → 1024*768 (888, -84)");
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    for (QAction* copy : {mainWindow->action(Command::Copy), mainWindow->action(Command::CopyStretchedTo5x4),
                          mainWindow->action(Command::CopyAtTargetSize)}) {
        copy->trigger();
        EXPECT_EQ(fake.errors, std::vector<QString>{u("画像がありません.")}) << copy->text().toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        fake.errors.clear();
    }

    // The widest sizes keep a row at their smallest, and Copy takes it.
    open(6000, 4000);
    mainWindow->runCommand(Command::Reduce);
    mainWindow->runCommand(Command::Reduce);  // 25 %: a pointer motion of 1400 is 5600 picture pixels
    item(wideScreens(), u("5120*1440"))->trigger();
    rightDrag({1450, 500}, -1400);
    EXPECT_EQ(readout(), "2*1 → 5120*1440 (440, 1280)");
    mainWindow->action(Command::Copy)->trigger();
    EXPECT_TRUE(fake.errors.empty());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(2, 1));
}

TEST_F(ScreenFrames, APlacedFrameIsScrolledToTheMiddleOfTheView)
{
    QMdiArea* area = mainWindow->documentArea();
    // Where the frame's centre shows in the MDI area, from its middle.
    auto frameCentreFromMiddle = [&] {
        const FrameRect s = doc->frame().Selection;
        const QPoint centre((s.Left + s.Right) / 2 * doc->zoom() / 100, (s.Top + s.Bottom) / 2 * doc->zoom() / 100);
        return doc->view()->mapTo(area->viewport(), centre) - area->viewport()->rect().center();
    };
    auto scrollTo = [&](int x, int y) {
        area->horizontalScrollBar()->setValue(x);
        area->verticalScrollBar()->setValue(y);
    };
    const struct {
        const char* what;
        int32_t width, height, zoomSteps;
        std::function<void()> choose;
    } choices[] = {
        {"a preset", 6000, 4000, 0, [&] { mainWindow->presetItem({1024, 768})->trigger(); }},
        {"a monitor", 6000, 4000, 0, [&] { currentScreens()->actions().value(0)->trigger(); }},
        {"a size", 6000, 4000, 0, [&] { item(wideScreens(), u("3440*1440"))->trigger(); }},
        {"a preset at 50 %", 6000, 4000, 1, [&] { mainWindow->presetItem({640, 480})->trigger(); }},
        {"a size at 25 %", 9000, 7000, 2, [&] { item(wideScreens(), u("1366*768"))->trigger(); }},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.what);
        open(choice.width, choice.height);
        for (int i = 0; i < choice.zoomSteps; ++i)
            mainWindow->runCommand(Command::Reduce);
        for (const QPoint from : {QPoint(0, 0), QPoint(area->horizontalScrollBar()->maximum(), 0)}) {
            scrollTo(from.x(), from.y());
            choice.choose();
            const QPoint off = frameCentreFromMiddle();
            EXPECT_LE(std::abs(off.x()), 1) << off.x() << ", " << off.y();
            EXPECT_LE(std::abs(off.y()), 1) << off.x() << ", " << off.y();
        }
        doc->close();
        settle();
    }

    // A picture the view holds whole is not scrolled.
    open(800, 600);
    mainWindow->presetItem({1024, 768})->trigger();
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

// Run with the offscreen platform set to two monitors at 200 % (see
// CMakeLists.txt): LEFT-1, 1280 x 720 at (0, 0), and RIGHT-2, 960 x 540
// at (1280, 0), in logical pixels.
class TwoScreens : public ScreenFrames {
protected:
    // Runs once the dialog the next trigger opens is up, then lets it go.
    static void withBezelDialog(std::function<void(BezelDialog&)> use)
    {
        QTimer::singleShot(0, [use] {
            auto* dialog = qobject_cast<BezelDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            use(*dialog);
        });
    }

    ConfigHome config;
};

TEST_F(TwoScreens, ListBothMonitorsAndTheDesktopInDevicePixels)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const QList<QAction*> items = currentScreens()->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), "2560*1440 (LEFT-1)(&1)");
    EXPECT_EQ(items[1]->text(), "1920*1080 (RIGHT-2)(&2)");
    EXPECT_EQ(items[2]->text(), u("4480*1440 (ﾃﾞｽｸﾄｯﾌﾟ全体)(&D)"));
    EXPECT_EQ(items[2]->statusTip(), u("すべてのﾓﾆﾀｰを合わせたﾃﾞｽｸﾄｯﾌﾟ全体の大きさで範囲を指定"));
    // The bezel gaps are set with no document open, unlike the frames.
    EXPECT_EQ(items[4]->text(), u("ﾍﾞｾﾞﾙの幅(&B)..."));
    EXPECT_EQ(items[4]->statusTip(), u("隣り合うﾓﾆﾀｰの間のﾍﾞｾﾞﾙの幅をmm単位で設定"));
    EXPECT_TRUE(items[4]->isEnabled());
    EXPECT_FALSE(items[3]->isEnabled());

    open(6000, 4000);
    items[1]->trigger();
    EXPECT_EQ(doc->frame().Selection, (FrameRect{2040, 1460, 3959, 2539}));
    items[2]->trigger();
    EXPECT_EQ(doc->frame().Selection, (FrameRect{760, 1280, 5239, 2719}));
    EXPECT_EQ(readout(), "4480*1440 (760, 1280)");
}

// The monitors as the wallpaper across them takes them (the offscreen
// platform gives each 96 logical pixels an inch: 325.12 x 182.88 mm and
// 243.84 x 137.16 mm), and the real-size frame with the bezel gap kept.
TEST_F(TwoScreens, TheWallpapersMonitorsAndTheRealSizeFrameWithTheKeptBezelGap)
{
    const std::vector<platform::Monitor> monitors = platform::currentMonitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[1].name, "RIGHT-2");
    EXPECT_EQ(monitors[1].place.pixels, (picture::ScreenArea{2560, 0, 1920, 1080}));
    EXPECT_EQ(monitors[1].logical, (picture::ScreenArea{1280, 0, 960, 540}));
    EXPECT_EQ(picture::seams(std::vector<picture::ScreenArea>{monitors[0].place.pixels, monitors[1].place.pixels}),
              (std::vector<picture::Seam>{{0, 1, true}}));

    platform::keepBezelGaps({20});
    EXPECT_EQ(platform::bezelGaps(), std::vector<double>{20});
    const std::optional<picture::RealSizeFrame> frame = platform::realSizeDesktopFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size.width, 4637);  // 588.96 mm at 2560 pixels to 325.12 mm
    EXPECT_EQ(frame->size.height, 1440);
    EXPECT_NEAR(frame->parts[1].left, 345.12 * 2560 / 325.12, 1e-6);

    // Area > 現在の画面 places a frame of that size, listed as the menu opens.
    open(6000, 4000);
    emit currentScreens()->aboutToShow();
    QAction* realSize = currentScreens()->actions().value(3);
    ASSERT_TRUE(realSize);
    EXPECT_EQ(realSize->text(), u("ﾃﾞｽｸﾄｯﾌﾟ全体(実寸)(&R)"));
    EXPECT_TRUE(realSize->isEnabled());
    realSize->trigger();
    EXPECT_EQ(readout(), "4637*1440 (681, 1280)");
    platform::keepBezelGaps({});
    EXPECT_TRUE(platform::bezelGaps().empty());
}

// Area > 現在の画面 > ﾍﾞｾﾞﾙの幅 asks for the one seam's gap and keeps it; the
// real-size item then places a frame laid out with it. Cancel keeps nothing.
TEST_F(TwoScreens, TheBezelDialogKeepsTheGapTheRealSizeFrameTakes)
{
    open(6000, 4000);
    auto bezelItem = [this] {
        emit currentScreens()->aboutToShow();
        return item(currentScreens(), u("ﾍﾞｾﾞﾙの幅"));
    };
    QString seamName;
    withBezelDialog([&](BezelDialog& dialog) {
        const QList<QDoubleSpinBox*> rows = dialog.findChildren<QDoubleSpinBox*>();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]->value(), 0);
        seamName = qobject_cast<QLabel*>(dialog.findChild<QFormLayout*>()->labelForField(rows[0]))->text();
        rows[0]->setValue(20);
        dialog.accept();
    });
    bezelItem()->trigger();
    EXPECT_EQ(seamName, u("LEFT-1 と RIGHT-2 の間"));
    EXPECT_EQ(platform::bezelGaps(), std::vector<double>{20});
    EXPECT_TRUE(fake.errors.empty());

    emit currentScreens()->aboutToShow();
    item(currentScreens(), u("ﾃﾞｽｸﾄｯﾌﾟ全体(実寸)"))->trigger();
    EXPECT_EQ(readout(), "4637*1440 (681, 1280)");  // 588.96 mm at 2560 pixels to 325.12 mm

    withBezelDialog([](BezelDialog& dialog) {
        EXPECT_EQ(dialog.gaps(), std::vector<double>{20});  // shows the kept gap
        dialog.findChild<QDoubleSpinBox*>()->setValue(5);
        dialog.reject();
    });
    bezelItem()->trigger();
    EXPECT_EQ(platform::bezelGaps(), std::vector<double>{20});

    // A gap past the widest is held at the widest.
    withBezelDialog([](BezelDialog& dialog) {
        dialog.findChild<QDoubleSpinBox*>()->setValue(10000);
        dialog.accept();
    });
    bezelItem()->trigger();
    EXPECT_EQ(platform::bezelGaps(), std::vector<double>{platform::widestBezelGapMm});
}

// While the real-size frame is placed, the view outlines each monitor's part
// over the picture (never into it), following the frame as it moves; other
// frames, and a frame left at the old size when the gaps change, get none.
TEST_F(TwoScreens, TheViewOutlinesEachMonitorsPartOfTheRealSizeFrame)
{
    platform::keepBezelGaps({20});
    open(4800, 1600);
    mainWindow->setZoom(*doc, 25);
    emit currentScreens()->aboutToShow();
    item(currentScreens(), u("ﾃﾞｽｸﾄｯﾌﾟ全体(実寸)"))->trigger();
    const FrameRect frame = doc->frame().Selection;
    ASSERT_EQ(frame, (FrameRect{81, 80, 4717, 1519}));

    const double rightStart = 345.12 * 2560 / 325.12;
    const std::vector<QRectF> parts = doc->view()->outlines();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], QRectF(81, 80, 2560, 1440));
    EXPECT_NEAR(parts[1].left(), 81 + rightStart, 1e-6);
    EXPECT_NEAR(parts[1].top(), 80, 1e-6);
    EXPECT_NEAR(parts[1].width(), 1920, 1e-6);
    EXPECT_NEAR(parts[1].height(), 1080, 1e-6);
    EXPECT_TRUE(samePixels(doc->picture(), withOutline(original, frame)));

    // Rendered: the dashes lie on the parts' edges at 25 %, and nowhere else;
    // 25 % is of the screen's own pixels, which the rendering has.
    const QImage outlined = doc->view()->grab().toImage();
    doc->view()->showOutlines({});
    const QImage plain = doc->view()->grab().toImage();
    doc->view()->showOutlines(parts);
    ASSERT_GE(outlined.width(), 4800 / 4);
    auto changed = [&](int x, int y) { return outlined.pixel(x, y) != plain.pixel(x, y); };
    const int seamLeft = int((81 + 2560) / 4.0), seamRight = int(std::lround((81 + rightStart) / 4.0));
    const int middleRow = (80 + 720) / 4;
    // A dash's gap may fall on the row looked at, and an edge lands within a
    // view pixel (two screen pixels here) of its place: a few rows and columns.
    auto dashedAround = [&](int x, int y) {
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -3; dx <= 0; ++dx)
                if (changed(x + dx, y + dy))
                    return true;
        return false;
    };
    EXPECT_TRUE(dashedAround(seamLeft, middleRow));
    EXPECT_TRUE(dashedAround(seamRight, middleRow));
    EXPECT_TRUE(changed(100, 80 / 4) || changed(104, 80 / 4));  // the left part's top edge
    for (int x = seamLeft + 2; x < seamRight - 2; ++x)
        EXPECT_FALSE(changed(x, middleRow)) << "between the parts, at " << x;
    EXPECT_FALSE(changed(300, middleRow));  // inside the left part

    key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(doc->frame().Selection.Left, 91);
    ASSERT_FALSE(doc->view()->outlines().empty());
    EXPECT_EQ(doc->view()->outlines()[0], QRectF(91, 80, 2560, 1440));

    item(currentScreens(), u("4480*1440"))->trigger();
    EXPECT_TRUE(doc->view()->outlines().empty());

    emit currentScreens()->aboutToShow();
    item(currentScreens(), u("ﾃﾞｽｸﾄｯﾌﾟ全体(実寸)"))->trigger();
    ASSERT_EQ(doc->view()->outlines().size(), 2u);
    withBezelDialog([](BezelDialog& dialog) {
        dialog.findChild<QDoubleSpinBox*>()->setValue(5);
        dialog.accept();
    });
    emit currentScreens()->aboutToShow();
    item(currentScreens(), u("ﾍﾞｾﾞﾙの幅"))->trigger();
    EXPECT_TRUE(doc->view()->outlines().empty());
}

// File > 壁紙に設定：ﾓﾆﾀｰ lists the monitors as Area > 現在の画面 does, each
// handing the document's file to its own monitor.
TEST_F(TwoScreens, TheMonitorWallpaperItemsNameEachMonitorAsTheAreaItemsDo)
{
    open(800, 600);
    QMenu* monitors = mainWindow->menu(Menu::MonitorWallpaper);
    emit monitors->aboutToShow();
    const QList<QAction*> items = monitors->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "2560*1440 (LEFT-1)(&1)");
    EXPECT_EQ(items[1]->text(), "1920*1080 (RIGHT-2)(&2)");
    items[1]->trigger();
    items[0]->trigger();
    EXPECT_EQ(fake.monitorWallpapers, (std::vector<std::string>{"monitor 1 /pictures/a.bmp", "monitor 0 /pictures/a.bmp"}));
}

}  // namespace
