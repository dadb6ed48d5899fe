// Document windows and the window commands of the main window.
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <vector>

#include "MainWindowFixture.h"
#include "picture/Error.h"
#include "platform/SpeedButton.h"

namespace {

// Builds a QString from a UTF-8 literal, so expected texts with non-ASCII characters compare
// character by character.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

using WindowCommands = MainWindowFixture;

TEST_F(WindowCommands, NewDocumentIsActiveCaptionedWithItsFileAndTheDefaults)
{
    // addDocument makes the new window the active one, captioned with its file. It starts with
    // default size, zoom 0, no selection and an empty picture.
    mainWindow->addDocument(QStringLiteral("/pictures/a.bmp"));
    DocumentWindow* doc = mainWindow->activeDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->file(), QStringLiteral("/pictures/a.bmp"));
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("/pictures/a.bmp"));
    EXPECT_EQ(doc->clientSize(), QSize(451, 325));
    // The client size and the contents rectangle agree at 451 x 325, so the frame adds nothing
    // inside the contents.
    EXPECT_EQ(doc->contentsRect().size(), QSize(451, 325));  // the frame fits the client area
    EXPECT_EQ(doc->zoom(), 0);
    EXPECT_FALSE(doc->frame().HasSelection);
    EXPECT_FALSE(doc->frame().Moving);
    EXPECT_EQ(doc->frame().Selection, picture::FrameRect{});
    EXPECT_TRUE(doc->picture().empty());

    // A fixed frame: minimise and close, no maximise, no resizing.
    EXPECT_TRUE(doc->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(doc->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(doc->windowFlags() & Qt::WindowMaximizeButtonHint);

    const QSize before = doc->size();
    // The drag starts 2 pixels inside the bottom-right corner, where a resizable frame would take
    // the grip, and pulls 60 right and 40 down. An unchanged size shows there is no resizing.
    const QPoint corner = doc->rect().bottomRight() - QPoint(2, 2);
    QTest::mousePress(doc, Qt::LeftButton, {}, corner);
    QTest::mouseMove(doc, corner + QPoint(60, 40));
    QTest::mouseRelease(doc, Qt::LeftButton, {}, corner + QPoint(60, 40));
    EXPECT_EQ(doc->size(), before);
}

// New documents cascade: each down and right of the last by its title bar's
// height, until the next would reach past the area; that one starts again
// at the top left, and the cascade goes on from there.
TEST_F(WindowCommands, NewDocumentsCascadeAndStartAgainAtTheTopLeft)
{
    // The window is resized and events processed so the document area's viewport has its final
    // size before its rectangle is read.
    mainWindow->resize(900, 700);
    QCoreApplication::processEvents();
    const QRect area = mainWindow->documentArea()->viewport()->rect();
    std::vector<QPoint> places;
    // Forty documents are enough to make the cascade wrap at least twice, as the last check
    // requires.
    for (int i = 0; i < 40; ++i) {
        mainWindow->addDocument(QStringLiteral("D%1").arg(i));
        places.push_back(mainWindow->activeDocument()->pos());
    }
    DocumentWindow* doc = mainWindow->activeDocument();
    // The step is the y offset of the view's origin inside the document window, which is the
    // height of the title bar.
    const int step = doc->view()->mapTo(doc, QPoint(0, 0)).y();  // the title bar above the client area
    // A step of 0 would make every expected place (0, 0) and pass trivially; more than 10 pixels
    // rules that out.
    ASSERT_GT(step, 10);
    const QSize size = doc->size();
    int k = 0;
    int restarts = 0;
    // This replays the rule, where k counts places since the last restart. Take a step of 20 and a
    // document 360 high in a viewport 600 high: k = 12 ends at 240 + 360 = 600 and fits, while k =
    // 13 does not, so that document goes back to (0, 0).
    for (size_t i = 0; i < places.size(); ++i, ++k) {
        if (!area.contains(QRect(QPoint(k * step, k * step), size))) {
            k = 0;
            ++restarts;
        }
        EXPECT_EQ(places[i], QPoint(k * step, k * step)) << "document " << i;
    }
    // At least two restarts show that the cascade carries on after going back to the top left.
    EXPECT_GE(restarts, 2);
}

TEST_F(WindowCommands, TheFrameFollowsTheClientSizeTheProgramSets)
{
    mainWindow->addDocument(QStringLiteral("A"));
    DocumentWindow* doc = mainWindow->activeDocument();
    // The sizes include one far beyond the area and a 0 x 0. For the empty size only the reported
    // client size and the view's place are required, not the contents size.
    for (QSize size : {QSize(100, 80), QSize(1200, 900), QSize(0, 0), QSize(451, 325)}) {
        doc->setClientSize(size.width(), size.height());
        EXPECT_EQ(doc->clientSize(), size);
        // The view must sit at the top left of the contents area whatever size is set.
        EXPECT_EQ(doc->view()->geometry().topLeft(), doc->contentsRect().topLeft());
        if (!size.isEmpty()) {
            EXPECT_EQ(doc->contentsRect().size(), size);
        }
    }
}

TEST_F(WindowCommands, HiddenNewCommandNumbersFromTheOpenCount)
{
    // The number is the count of open documents plus one: with 0 open it is NONAME1, with 2 open
    // NONAME3.
    mainWindow->runCommand(Command::New);
    EXPECT_EQ(mainWindow->activeDocument()->windowTitle(), QStringLiteral("NONAME1"));
    // file() is empty: the caption names the document, but nothing ties it to a file.
    EXPECT_FALSE(mainWindow->activeDocument()->file());  // named, but with no file yet
    mainWindow->runCommand(Command::New);
    mainWindow->runCommand(Command::New);
    EXPECT_EQ(mainWindow->activeDocument()->windowTitle(), QStringLiteral("NONAME3"));
    mainWindow->action(Command::Close)->trigger();  // three names in use: NONAME1, NONAME2 ... and one closed
    // settle runs pending events, so the closed window is gone before the open count is read.
    settle();
    // After closing NONAME3 two remain, so the count gives NONAME3 again; the number follows the
    // count and not the names in use.
    mainWindow->runCommand(Command::New);        // two open, so the next is NONAME3 again
    EXPECT_EQ(mainWindow->activeDocument()->windowTitle(), QStringLiteral("NONAME3"));
    EXPECT_EQ(mainWindow->activeDocument()->zoom(), 0);
}

TEST_F(WindowCommands, CloseEndsOnlyTheActiveDocumentAndFreesIt)
{
    // Close is enabled by hand so that its handler runs with nothing open; it must do nothing.
    mainWindow->action(Command::Close)->setEnabled(true);
    mainWindow->action(Command::Close)->trigger();  // nothing open: nothing happens
    EXPECT_EQ(mainWindow->documentCount(), 0);

    mainWindow->addDocument(QStringLiteral("A"));
    mainWindow->addDocument(QStringLiteral("B"));
    mainWindow->addDocument(QStringLiteral("C"));
    // A QPointer turns null once the window is deleted. That shows Close frees the active document
    // and does not merely hide it.
    QPointer<DocumentWindow> active = mainWindow->activeDocument();
    ASSERT_EQ(active->windowTitle(), QStringLiteral("C"));
    mainWindow->action(Command::Close)->trigger();
    // Events are processed so the deferred deletion has happened before the pointer and the count
    // are checked.
    settle();
    EXPECT_TRUE(active.isNull());
    EXPECT_EQ(mainWindow->documentCount(), 2);
    ASSERT_NE(mainWindow->activeDocument(), nullptr);
    EXPECT_NE(mainWindow->activeDocument()->windowTitle(), QStringLiteral("C"));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(WindowCommands, ExitAndItsButtonCloseTheMainWindowWithDocumentsOpen)
{
    mainWindow->addDocument(QStringLiteral("A"));
    mainWindow->addDocument(QStringLiteral("B"));
    // Exit closes the main window even with two documents open, and no error comes out of it.
    mainWindow->action(Command::Exit)->trigger();
    EXPECT_FALSE(mainWindow->isVisible());
    EXPECT_TRUE(fake.errors.empty());

    mainWindow->show();
    // The window is shown again and exposed before the toolbar's Exit button is clicked, so the
    // click reaches a visible button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    mainWindow->toolbarButton(Command::Exit)->click();
    EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(WindowCommands, MinimiseAllGoesFromLeastToMostRecentlyActivated)
{
    for (const char* name : {"A", "B", "C"})
        mainWindow->addDocument(QString::fromLatin1(name));
    std::vector<QString> order;
    for (DocumentWindow* doc : mainWindow->documents()) {
        // Each document's own state signal records its title only on the change into minimised. A
        // later state change of an already minimised window adds nothing.
        QObject::connect(doc, &QMdiSubWindow::windowStateChanged, doc, [&order, doc](Qt::WindowStates before, Qt::WindowStates now) {
            if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
                order.push_back(doc->windowTitle());
        });
    }
    // Activation history, oldest first: B, A, C (C active, A before it).
    const QList<QMdiSubWindow*> windows = mainWindow->documentArea()->subWindowList(QMdiArea::CreationOrder);
    // Activating B, A, then C makes C active with A before it. documents() puts the most recently
    // activated first, as the ASSERT checks.
    mainWindow->documentArea()->setActiveSubWindow(windows[1]);
    mainWindow->documentArea()->setActiveSubWindow(windows[0]);
    mainWindow->documentArea()->setActiveSubWindow(windows[2]);
    ASSERT_EQ(mainWindow->documents()[0]->windowTitle(), QStringLiteral("C"));

    // MinimizeAll is enabled by hand so the trigger reaches its handler.
    mainWindow->action(Command::MinimizeAll)->setEnabled(true);
    mainWindow->action(Command::MinimizeAll)->trigger();
    // Windows are minimised oldest activation first, so C, the active one, goes last.
    EXPECT_EQ(order, (std::vector<QString>{"B", "A", "C"}));
    for (DocumentWindow* doc : mainWindow->documents())
        EXPECT_TRUE(doc->isMinimized());
}

TEST_F(WindowCommands, ArrangeIconsLinesMinimisedDocumentsAlongTheBottom)
{
    for (const char* name : {"A", "B", "C"})
        mainWindow->addDocument(QString::fromLatin1(name));
    const QList<QMdiSubWindow*> windows = mainWindow->documentArea()->subWindowList(QMdiArea::CreationOrder);
    // A and C are minimised and moved to scattered places; B stays open as a control.
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    windows[0]->move(40, 10);
    windows[2]->move(200, 50);
    const QRect open = windows[1]->geometry();

    mainWindow->action(Command::ArrangeIcons)->setEnabled(true);
    mainWindow->action(Command::ArrangeIcons)->trigger();
    const int bottom = mainWindow->documentArea()->viewport()->height();
    // A QRect's bottom is inclusive, so the first icon's bottom-left is at the viewport height
    // minus 1.
    EXPECT_EQ(windows[0]->geometry().bottomLeft(), QPoint(0, bottom - 1));
    // The second icon starts where the first one ends, so minimised documents line up left to
    // right in creation order.
    EXPECT_EQ(windows[2]->geometry().bottomLeft(), QPoint(windows[0]->width(), bottom - 1));
    EXPECT_EQ(windows[1]->geometry(), open);  // a window that is not minimised stays
}

TEST_F(WindowCommands, WindowMenuListsDocumentsWithTheActiveOneChecked)
{
    // The '&' in this path must be doubled in the menu text. Otherwise it would be taken as a
    // mnemonic marker and vanish from the entry.
    mainWindow->addDocument(QStringLiteral("/tmp/a&b.bmp"));
    mainWindow->addDocument(QStringLiteral("/tmp/c.jpg"));
    // The Window menu's document list is built when the menu is about to show.
    emit mainWindow->menu(Menu::Window)->aboutToShow();

    std::vector<QAction*> entries;
    for (QAction* action : mainWindow->menu(Menu::Window)->actions()) {
        // Only the document entries are checkable, which separates them from the menu's fixed
        // commands.
        if (action->isCheckable())
            entries.push_back(action);
    }
    ASSERT_EQ(entries.size(), 2u);
    // Entries are numbered from 1 in creation order, with a mnemonic on the number.
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 /tmp/a&&b.bmp"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 /tmp/c.jpg"));
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());

    // Triggering an entry activates its document.
    entries[0]->trigger();
    EXPECT_EQ(mainWindow->activeDocument()->windowTitle(), QStringLiteral("/tmp/a&b.bmp"));

    // Shown again, the list is rebuilt, not appended to.
    emit mainWindow->menu(Menu::Window)->aboutToShow();
    // Two checkable entries after a second aboutToShow shows the old entries were replaced;
    // appending would give four.
    qsizetype checkable = 0;
    for (QAction* action : mainWindow->menu(Menu::Window)->actions())
        checkable += action->isCheckable();
    EXPECT_EQ(checkable, 2);
}

TEST_F(WindowCommands, StatusBarShowsTheHighlightedItemsHintAndClearsAfter)
{
    QMenuBar* bar = mainWindow->menuBar();
    QMenu* file = mainWindow->menu(Menu::File);
    // Moving the pointer to an item's centre makes the open menu highlight that item, which is
    // what sets the status text.
    auto pointAt = [&](Command command) {
        QTest::mouseMove(file, file->actionGeometry(mainWindow->action(command)).center());
    };
    // Clicking the File title opens the menu, and the title's own hint fills the status bar first.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), u("ﾌｧｲﾙ操作に関するｺﾏﾝﾄﾞ"));
    pointAt(Command::Open);
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), u("既存のﾌｧｲﾙを開く"));
    pointAt(Command::WallpaperCentred);
    // An item without a hint clears the status bar and does not leave the previous item's hint
    // standing.
    EXPECT_TRUE(mainWindow->statusBar()->currentMessage().isEmpty());  // the wallpaper items have no hint
    pointAt(Command::Exit);
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), u("ｱﾌﾟﾘｹｰｼｮﾝの終了"));
    // Closing the menu clears the status bar.
    file->hide();
    EXPECT_TRUE(mainWindow->statusBar()->currentMessage().isEmpty());
}

// The status bar follows what is under the pointer: a menu title's hint
// while the pointer rests on the title, nothing once it leaves the menu bar
// (for a toolbar button, whose hint is empty); and a menu used by the
// keyboard leaves nothing behind when it closes.
TEST_F(WindowCommands, StatusBarDropsAMenuTitlesHintWhenThePointerLeavesTheBar)
{
    QMenuBar* bar = mainWindow->menuBar();
    // Alt+F opens File from the keyboard and Down highlights an item. The first Escape closes the
    // menu, and the second takes the bar out of its keyboard mode.
    QTest::keyClick(mainWindow.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow->menu(Menu::File)));
    QTest::keyClick(mainWindow->menu(Menu::File), Qt::Key_Down);
    EXPECT_FALSE(mainWindow->statusBar()->currentMessage().isEmpty());
    QTest::keyClick(mainWindow->menu(Menu::File), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_FALSE(mainWindow->menu(Menu::File)->isVisible());
    EXPECT_TRUE(mainWindow->statusBar()->currentMessage().isEmpty());

    // The pointer resting on the title, as the bar tells it.
    emit bar->hovered(mainWindow->menu(Menu::File)->menuAction());
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), u("ﾌｧｲﾙ操作に関するｺﾏﾝﾄﾞ"));
    QEvent leave(QEvent::Leave);
    // Events are processed after the Leave because the status bar is checked only once the bar has
    // handled the pointer leaving.
    QCoreApplication::sendEvent(bar, &leave);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainWindow->statusBar()->currentMessage().isEmpty());
}

// The tooltip tells of the arrow keys too, on a line of its own.
TEST_F(WindowCommands, PictureViewCarriesTheWholeHintAsTooltipAndStatusText)
{
    mainWindow->addDocument(QStringLiteral("A"));
    const QString hint =
        u("範囲設定後、左ボタンドラッグで範囲移動、右ボタンを左右にドラッグで範囲のサイズ変更（縦横比固定）");
    PictureView* view = mainWindow->activeDocument()->view();
    // The tooltip is the hint plus a second line on the arrow keys. The status bar gets only the
    // first part.
    EXPECT_EQ(view->toolTip(), hint + u("\n矢印キーでも範囲移動（1画素ずつ、Shiftキーを押しながらで10画素ずつ）"));
    QEvent enter(QEvent::Enter);
    // Enter and Leave are sent straight to the view; the status text appears on entry and is
    // cleared on leaving.
    QCoreApplication::sendEvent(view, &enter);
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), hint);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_TRUE(mainWindow->statusBar()->currentMessage().isEmpty());
}

TEST_F(WindowCommands, DocumentsBeyondTheClientAreaBringScrollBars)
{
    mainWindow->addDocument(QStringLiteral("big"));
    // At the default client size no scroll bars are needed.
    EXPECT_FALSE(mainWindow->documentArea()->horizontalScrollBar()->isVisible());
    mainWindow->activeDocument()->setClientSize(3000, 2000);
    settle();
    EXPECT_TRUE(mainWindow->documentArea()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(mainWindow->documentArea()->verticalScrollBar()->isVisible());
    // The horizontal range must reach at least the document width past the viewport width, so
    // every column of the 3000-wide document can be scrolled into view.
    EXPECT_GE(mainWindow->documentArea()->horizontalScrollBar()->maximum(),
              3000 - mainWindow->documentArea()->viewport()->width());
}

TEST_F(WindowCommands, AnErrorEndsTheCommandInTheErrorBoxAndTheProgramGoesOn)
{
    bool after = false;
    // runGuarded catches what its body throws. after stays false, which shows the body stops at
    // the throw.
    mainWindow->runGuarded([&] {
        throw picture::Error(picture::ErrorKind::InvalidGraphic, "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です");
        after = true;
    });
    // Each failure becomes one error-box message ending in a period. A picture::Error gives its
    // text, bad_alloc its own memory message, and any other exception its what().
    mainWindow->runGuarded([] { throw std::bad_alloc(); });
    mainWindow->runGuarded([] { throw std::runtime_error("JPEG error #42"); });
    EXPECT_FALSE(after);
    EXPECT_EQ(fake.errors, (std::vector<QString>{u("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."), u("メモリが足りません."),
                                                 QStringLiteral("JPEG error #42.")}));
    // A command after the three failures still runs, so the window is still usable.
    mainWindow->runCommand(Command::New);  // and commands still run
    EXPECT_EQ(mainWindow->documentCount(), 1);
}
