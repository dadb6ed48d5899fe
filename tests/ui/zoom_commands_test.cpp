// The zoom commands: the up-down arrows, View > Enlarge and Reduce, and the
// hidden fit-size command, on the active document.
#include <QLabel>
#include <QMdiArea>
#include <QSignalSpy>
#include <QToolButton>

#include "DocumentFixture.h"

namespace {

using testdoc::samePixels;

// One row of the zoom table holds the action to run and what it must leave behind: the zoom,
// client size, zoom text, the enabled states of Enlarge and Reduce, and the up-down position.
struct ZoomStep {
    const char* what;
    std::function<void(MainWindow&)> act;
    int zoom;
    QSize client;
    const char* text;  // "?" where the step must leave the text alone
    bool enlarge;
    bool reduce;
    int position;  // of the up-down
};

// Clicks the up-down's down arrow, the same way a user would.
void downArrow(MainWindow& mainWindow)
{
    mainWindow.zoomSteps()->downArrow()->click();
}
void upArrow(MainWindow& mainWindow)
{
    mainWindow.zoomSteps()->upArrow()->click();
}
// Returns a lambda holding the command by value, so it converts to the table's std::function and
// triggers that menu action.
auto menuItem(Command command)
{
    return [command](MainWindow& mainWindow) { mainWindow.action(command)->trigger(); };
}

// From 100 % on a 1601 x 1201 picture; each size comes from the full picture.
const ZoomStep steps[] = {
    {"down arrow", downArrow, 50, {800, 600}, "50%", true, true, 4999},
    {"View > Reduce", menuItem(Command::Reduce), 25, {400, 300}, "25%", true, false, 4999},
    {"down arrow at 25 %", downArrow, 25, {400, 300}, "?", true, false, 4998},
    {"up arrow", upArrow, 50, {800, 600}, "50%", true, true, 4999},
    {"View > Enlarge", menuItem(Command::Enlarge), 100, {1601, 1201}, "100%", false, true, 4999},
    {"up arrow at 100 %", upArrow, 100, {1601, 1201}, "?", false, true, 5000},
};

}  // namespace

using ZoomCommands = MainWindowFixture;

TEST_F(ZoomCommands, StepsFollowTheTableAndTouchNeitherPixelsNorFrame)
{
    DocumentWindow* doc =
        testdoc::documentWith(*mainWindow, QStringLiteral("/p/big.bmp"), testdoc::patterned(1601, 1201));
    // A frame is set with the 1024 x 768 preset. The picture and the selection are then kept, so
    // the zoom steps can be shown to change neither.
    mainWindow->presetItem({1024, 768})->trigger();
    const picture::Bitmap framed = doc->picture().clone();
    const picture::FrameRect frame = doc->frame().Selection;

    for (const ZoomStep& step : steps) {
        SCOPED_TRACE(step.what);
        // The text is reset to "?" before each step, so a step that must not touch it leaves "?"
        // and a step that updates it overwrites it.
        mainWindow->zoomText()->setText(QStringLiteral("?"));
        step.act(*mainWindow);
        EXPECT_EQ(doc->zoom(), step.zoom);
        // Sizes are cut down from the full picture: 1601 x 50 / 100 = 800.5 gives 800, and 1601 x
        // 25 / 100 = 400.25 gives 400.
        EXPECT_EQ(doc->clientSize(), step.client);
        EXPECT_EQ(mainWindow->zoomText()->text(), QString::fromLatin1(step.text));
        EXPECT_EQ(mainWindow->action(Command::Enlarge)->isEnabled(), step.enlarge);
        EXPECT_EQ(mainWindow->action(Command::Reduce)->isEnabled(), step.reduce);
        // The position starts at 5000; each arrow click moves it by one even where the zoom cannot
        // change, and menu commands leave it alone.
        EXPECT_EQ(mainWindow->zoomSteps()->Position, step.position);
    }
    EXPECT_TRUE(samePixels(doc->picture(), framed));
    EXPECT_EQ(doc->frame().Selection, frame);
    EXPECT_TRUE(doc->frame().HasSelection);
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(ZoomCommands, FitSizeRestoresTheClientSizeOfTheCurrentScaleOnly)
{
    // Fit size is a hidden command; with nothing open it must do nothing.
    EXPECT_FALSE(mainWindow->action(Command::FitWindowToPicture)->isVisible());
    mainWindow->runCommand(Command::FitWindowToPicture);  // nothing open: nothing happens

    DocumentWindow* doc =
        testdoc::documentWith(*mainWindow, QStringLiteral("/p/a.bmp"), testdoc::patterned(1601, 1201));
    mainWindow->runCommand(Command::Reduce);
    // The client size is spoiled by hand. Fit then restores 800 x 600 for the current 50 % and
    // changes neither the zoom nor the text.
    doc->setClientSize(10, 10);
    mainWindow->runCommand(Command::FitWindowToPicture);
    EXPECT_EQ(doc->clientSize(), QSize(800, 600));
    EXPECT_EQ(doc->zoom(), 50);
    EXPECT_EQ(mainWindow->zoomText()->text(), QStringLiteral("50%"));

    // A picture narrower than 4 pixels is shown 0 pixels wide at 25 %.
    DocumentWindow* narrow = testdoc::documentWith(*mainWindow, QStringLiteral("/p/n.bmp"), testdoc::patterned(3, 7));
    // Two reductions take 100 % to 25 %. 3 x 25 / 100 is cut to 0 and 7 x 25 / 100 to 1, so the
    // client is 0 x 1.
    mainWindow->runCommand(Command::Reduce);
    mainWindow->runCommand(Command::Reduce);
    EXPECT_EQ(narrow->clientSize(), QSize(0, 1));
}

TEST_F(ZoomCommands, WindowWithoutAPictureIgnoresEveryZoomCommand)
{
    // A window with no picture has zoom 0. Enlarge and Reduce are enabled here, yet every zoom
    // command, arrow and fit must leave it untouched.
    mainWindow->addDocument(QStringLiteral("/p/broken.bmp"));  // as a failed open leaves it: Zoom 0
    DocumentWindow* doc = mainWindow->activeDocument();
    ASSERT_TRUE(mainWindow->action(Command::Enlarge)->isEnabled() && mainWindow->action(Command::Reduce)->isEnabled());
    mainWindow->action(Command::Reduce)->trigger();
    mainWindow->action(Command::Enlarge)->trigger();
    downArrow(*mainWindow);
    upArrow(*mainWindow);
    mainWindow->runCommand(Command::FitWindowToPicture);
    EXPECT_EQ(doc->zoom(), 0);
    EXPECT_EQ(doc->clientSize(), DocumentWindow::initialClientSize);
    EXPECT_TRUE(mainWindow->zoomText()->text().isEmpty());
}

TEST_F(ZoomCommands, EachDocumentKeepsItsOwnScale)
{
    DocumentWindow* first =
        testdoc::documentWith(*mainWindow, QStringLiteral("/p/a.bmp"), testdoc::patterned(400, 300));
    DocumentWindow* second =
        testdoc::documentWith(*mainWindow, QStringLiteral("/p/b.bmp"), testdoc::patterned(400, 300));
    // Reduce acts only on the active document, the second. The first keeps 100 % and its full
    // size.
    mainWindow->runCommand(Command::Reduce);
    mainWindow->runCommand(Command::Reduce);
    EXPECT_EQ(second->zoom(), 25);
    EXPECT_EQ(first->zoom(), 100);
    EXPECT_EQ(first->clientSize(), QSize(400, 300));
    // After activating the first window, Reduce halves it, and the second keeps its 25 %.
    mainWindow->documentArea()->setActiveSubWindow(first);
    mainWindow->runCommand(Command::Reduce);
    EXPECT_EQ(first->zoom(), 50);
    EXPECT_EQ(second->zoom(), 25);
}

// With no wrap the up-down reaches its bound only after 5000 more clicks one
// way than the other; past it a click is not reported at all.
TEST_F(ZoomCommands, UpDownStopsReportingAtItsBoundWithoutWrapping)
{
    // The spy counts every Click the up-down emits. From position 5000, 5000 down clicks reach 0
    // and each is reported.
    QSignalSpy clicks(mainWindow->zoomSteps(), &platform::UpDown::Click);
    for (int i = 0; i < 5000; ++i)
        downArrow(*mainWindow);
    EXPECT_EQ(mainWindow->zoomSteps()->Position, 0);
    EXPECT_EQ(clicks.count(), 5000);
    // At 0 a further down click neither moves the position nor emits Click; the next up click
    // moves to 1 and is reported.
    downArrow(*mainWindow);
    EXPECT_EQ(mainWindow->zoomSteps()->Position, 0);
    EXPECT_EQ(clicks.count(), 5000);
    upArrow(*mainWindow);
    EXPECT_EQ(mainWindow->zoomSteps()->Position, 1);
    EXPECT_EQ(clicks.count(), 5001);
}
