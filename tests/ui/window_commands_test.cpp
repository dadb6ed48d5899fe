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

#include "MainFormFixture.h"
#include "picture/Error.h"
#include "platform/SpeedButton.h"

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

using WindowCommands = MainFormFixture;

TEST_F(WindowCommands, NewChildIsActiveWithItsNameAndTheDefaults)
{
    form->NewChild(QStringLiteral("/pictures/a.bmp"));
    TMDIChild* doc = form->ActiveMDIChild();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("/pictures/a.bmp"));
    EXPECT_EQ(doc->clientSize(), QSize(451, 325));
    EXPECT_EQ(doc->contentsRect().size(), QSize(451, 325));  // the frame fits the client area
    EXPECT_EQ(doc->Zoom(), 0);
    EXPECT_FALSE(doc->Frame().HasSelection);
    EXPECT_FALSE(doc->Frame().Moving);
    EXPECT_EQ(doc->Frame().Selection, picture::FrameRect{});
    EXPECT_TRUE(doc->Picture().empty());

    // A fixed frame: minimise and close, no maximise, no resizing.
    EXPECT_TRUE(doc->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(doc->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(doc->windowFlags() & Qt::WindowMaximizeButtonHint);

    const QSize before = doc->size();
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
    form->resize(900, 700);
    QCoreApplication::processEvents();
    const QRect area = form->mdiArea()->viewport()->rect();
    std::vector<QPoint> places;
    for (int i = 0; i < 40; ++i) {
        form->NewChild(QStringLiteral("D%1").arg(i));
        places.push_back(form->ActiveMDIChild()->pos());
    }
    TMDIChild* doc = form->ActiveMDIChild();
    const int step = doc->Image1->mapTo(doc, QPoint(0, 0)).y();  // the title bar above the client area
    ASSERT_GT(step, 10);
    const QSize size = doc->size();
    int k = 0;
    int restarts = 0;
    for (size_t i = 0; i < places.size(); ++i, ++k) {
        if (!area.contains(QRect(QPoint(k * step, k * step), size))) {
            k = 0;
            ++restarts;
        }
        EXPECT_EQ(places[i], QPoint(k * step, k * step)) << "document " << i;
    }
    EXPECT_GE(restarts, 2);
}

TEST_F(WindowCommands, TheFrameFollowsTheClientSizeTheProgramSets)
{
    form->NewChild(QStringLiteral("A"));
    TMDIChild* doc = form->ActiveMDIChild();
    for (QSize size : {QSize(100, 80), QSize(1200, 900), QSize(0, 0), QSize(451, 325)}) {
        doc->setClientSize(size.width(), size.height());
        EXPECT_EQ(doc->clientSize(), size);
        EXPECT_EQ(doc->Image1->geometry().topLeft(), doc->contentsRect().topLeft());
        if (!size.isEmpty())
            EXPECT_EQ(doc->contentsRect().size(), size);
    }
}

TEST_F(WindowCommands, HiddenNewCommandNumbersFromTheOpenCount)
{
    form->FileNewItemClick();
    EXPECT_EQ(form->ActiveMDIChild()->windowTitle(), QStringLiteral("NONAME1"));
    form->FileNewItemClick();
    form->FileNewItemClick();
    EXPECT_EQ(form->ActiveMDIChild()->windowTitle(), QStringLiteral("NONAME3"));
    form->FileCloseItem->trigger();  // three names in use: NONAME1, NONAME2 ... and one closed
    settle();
    form->FileNewItemClick();        // two open, so the next is NONAME3 again
    EXPECT_EQ(form->ActiveMDIChild()->windowTitle(), QStringLiteral("NONAME3"));
    EXPECT_EQ(form->ActiveMDIChild()->Zoom(), 0);
}

TEST_F(WindowCommands, CloseEndsOnlyTheActiveDocumentAndFreesIt)
{
    form->FileCloseItem->setEnabled(true);
    form->FileCloseItem->trigger();  // nothing open: nothing happens
    EXPECT_EQ(form->MDIChildCount(), 0);

    form->NewChild(QStringLiteral("A"));
    form->NewChild(QStringLiteral("B"));
    form->NewChild(QStringLiteral("C"));
    QPointer<TMDIChild> active = form->ActiveMDIChild();
    ASSERT_EQ(active->windowTitle(), QStringLiteral("C"));
    form->FileCloseItem->trigger();
    settle();
    EXPECT_TRUE(active.isNull());
    EXPECT_EQ(form->MDIChildCount(), 2);
    ASSERT_NE(form->ActiveMDIChild(), nullptr);
    EXPECT_NE(form->ActiveMDIChild()->windowTitle(), QStringLiteral("C"));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(WindowCommands, ExitAndItsButtonCloseTheMainWindowWithDocumentsOpen)
{
    form->NewChild(QStringLiteral("A"));
    form->NewChild(QStringLiteral("B"));
    form->FileExitItem->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(fake.errors.empty());

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->ExitBtn->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowCommands, MinimiseAllGoesFromLeastToMostRecentlyActivated)
{
    for (const char* name : {"A", "B", "C"})
        form->NewChild(QString::fromLatin1(name));
    std::vector<QString> order;
    for (TMDIChild* doc : form->MDIChildren()) {
        QObject::connect(doc, &QMdiSubWindow::windowStateChanged, doc, [&order, doc](Qt::WindowStates before, Qt::WindowStates now) {
            if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
                order.push_back(doc->windowTitle());
        });
    }
    // Activation history, oldest first: B, A, C (C active, A before it).
    const QList<QMdiSubWindow*> windows = form->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    form->mdiArea()->setActiveSubWindow(windows[1]);
    form->mdiArea()->setActiveSubWindow(windows[0]);
    form->mdiArea()->setActiveSubWindow(windows[2]);
    ASSERT_EQ(form->MDIChildren()[0]->windowTitle(), QStringLiteral("C"));

    form->WindowMinimizeItem->setEnabled(true);
    form->WindowMinimizeItem->trigger();
    EXPECT_EQ(order, (std::vector<QString>{"B", "A", "C"}));
    for (TMDIChild* doc : form->MDIChildren())
        EXPECT_TRUE(doc->isMinimized());
}

TEST_F(WindowCommands, ArrangeIconsLinesMinimisedDocumentsAlongTheBottom)
{
    for (const char* name : {"A", "B", "C"})
        form->NewChild(QString::fromLatin1(name));
    const QList<QMdiSubWindow*> windows = form->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    windows[0]->move(40, 10);
    windows[2]->move(200, 50);
    const QRect open = windows[1]->geometry();

    form->WindowArrangeItem->setEnabled(true);
    form->WindowArrangeItem->trigger();
    const int bottom = form->mdiArea()->viewport()->height();
    EXPECT_EQ(windows[0]->geometry().bottomLeft(), QPoint(0, bottom - 1));
    EXPECT_EQ(windows[2]->geometry().bottomLeft(), QPoint(windows[0]->width(), bottom - 1));
    EXPECT_EQ(windows[1]->geometry(), open);  // a window that is not minimised stays
}

TEST_F(WindowCommands, WindowMenuListsDocumentsWithTheActiveOneChecked)
{
    form->NewChild(QStringLiteral("/tmp/a&b.bmp"));
    form->NewChild(QStringLiteral("/tmp/c.jpg"));
    emit form->Window1->aboutToShow();

    std::vector<QAction*> entries;
    for (QAction* action : form->Window1->actions()) {
        if (action->isCheckable())
            entries.push_back(action);
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 /tmp/a&&b.bmp"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 /tmp/c.jpg"));
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());

    entries[0]->trigger();
    EXPECT_EQ(form->ActiveMDIChild()->windowTitle(), QStringLiteral("/tmp/a&b.bmp"));

    // Shown again, the list is rebuilt, not appended to.
    emit form->Window1->aboutToShow();
    qsizetype checkable = 0;
    for (QAction* action : form->Window1->actions())
        checkable += action->isCheckable();
    EXPECT_EQ(checkable, 2);
}

TEST_F(WindowCommands, StatusBarShowsTheHighlightedItemsHintAndClearsAfter)
{
    QMenuBar* bar = form->MainMenu1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form->File1->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->File1));
    EXPECT_EQ(form->StatusBar->currentMessage(), u("ﾌｧｲﾙ操作に関するｺﾏﾝﾄﾞ"));
    QTest::mouseMove(form->File1, form->File1->actionGeometry(form->FileOpenItem).center());
    EXPECT_EQ(form->StatusBar->currentMessage(), u("既存のﾌｧｲﾙを開く"));
    QTest::mouseMove(form->File1, form->File1->actionGeometry(form->mWP).center());
    EXPECT_TRUE(form->StatusBar->currentMessage().isEmpty());  // the wallpaper items have no hint
    QTest::mouseMove(form->File1, form->File1->actionGeometry(form->FileExitItem).center());
    EXPECT_EQ(form->StatusBar->currentMessage(), u("ｱﾌﾟﾘｹｰｼｮﾝの終了"));
    form->File1->hide();
    EXPECT_TRUE(form->StatusBar->currentMessage().isEmpty());
}

// The status bar follows what is under the pointer: a menu title's hint
// while the pointer rests on the title, nothing once it leaves the menu bar
// (for a toolbar button, whose hint is empty); and a menu used by the
// keyboard leaves nothing behind when it closes.
TEST_F(WindowCommands, StatusBarDropsAMenuTitlesHintWhenThePointerLeavesTheBar)
{
    QMenuBar* bar = form->MainMenu1;
    QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->File1));
    QTest::keyClick(form->File1, Qt::Key_Down);
    EXPECT_FALSE(form->StatusBar->currentMessage().isEmpty());
    QTest::keyClick(form->File1, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_FALSE(form->File1->isVisible());
    EXPECT_TRUE(form->StatusBar->currentMessage().isEmpty());

    emit bar->hovered(form->File1->menuAction());  // the pointer resting on the title, as the bar tells it
    EXPECT_EQ(form->StatusBar->currentMessage(), u("ﾌｧｲﾙ操作に関するｺﾏﾝﾄﾞ"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->StatusBar->currentMessage().isEmpty());
}

// The tooltip tells of the arrow keys too, on a line of its own.
TEST_F(WindowCommands, PictureViewCarriesTheWholeHintAsTooltipAndStatusText)
{
    form->NewChild(QStringLiteral("A"));
    const QString hint =
        u("範囲設定後、左ボタンドラッグで範囲移動、右ボタンを左右にドラッグで範囲のサイズ変更（縦横比固定）");
    PictureView* view = form->ActiveMDIChild()->Image1;
    EXPECT_EQ(view->toolTip(), hint + u("\n矢印キーでも範囲移動（1画素ずつ、Shiftキーを押しながらで10画素ずつ）"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(view, &enter);
    EXPECT_EQ(form->StatusBar->currentMessage(), hint);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_TRUE(form->StatusBar->currentMessage().isEmpty());
}

TEST_F(WindowCommands, DocumentsBeyondTheClientAreaBringScrollBars)
{
    form->NewChild(QStringLiteral("big"));
    EXPECT_FALSE(form->mdiArea()->horizontalScrollBar()->isVisible());
    form->ActiveMDIChild()->setClientSize(3000, 2000);
    settle();
    EXPECT_TRUE(form->mdiArea()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(form->mdiArea()->verticalScrollBar()->isVisible());
    EXPECT_GE(form->mdiArea()->horizontalScrollBar()->maximum(),
              3000 - form->mdiArea()->viewport()->width());
}

TEST_F(WindowCommands, AnErrorEndsTheCommandInTheErrorBoxAndTheProgramGoesOn)
{
    bool after = false;
    form->runGuarded([&] {
        throw picture::Error(picture::ErrorKind::InvalidGraphic, "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です");
        after = true;
    });
    form->runGuarded([] { throw std::bad_alloc(); });
    form->runGuarded([] { throw std::runtime_error("JPEG error #42"); });
    EXPECT_FALSE(after);
    EXPECT_EQ(fake.errors, (std::vector<QString>{u("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."), u("メモリが足りません."),
                                                 QStringLiteral("JPEG error #42.")}));
    form->FileNewItemClick();  // and commands still run
    EXPECT_EQ(form->MDIChildCount(), 1);
}
