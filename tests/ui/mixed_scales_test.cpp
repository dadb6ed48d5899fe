// A document taken from a monitor of one scale to one of another keeps its
// picture in device pixels: at 100 % one picture pixel per screen pixel on
// each, and a drag moves the frame as far as the pointer goes in screen
// pixels there.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "TransferFixture.h"

namespace {

using picture::FrameRect;

class MixedScales : public TransferFixture {
protected:
    void moveToScreen(int index)
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        ASSERT_GT(screens.size(), index);
        mainWindow->windowHandle()->setScreen(screens[index]);
        settle();
    }

    // A left drag of the view by `by` logical pixels.
    void drag(DocumentWindow* doc, QPoint by)
    {
        const QPoint from(60, 60);
        QTest::mousePress(doc->view(), Qt::LeftButton, {}, from);
        QTest::mouseMove(doc->view(), from + by);
        QTest::mouseRelease(doc->view(), Qt::LeftButton, {}, from + by);
    }
};

TEST_F(MixedScales, TheViewKeepsItsDevicePixelsAndDragsTheirLengthOnEachMonitor)
{
    moveToScreen(0);
    DocumentWindow* doc = showPicture(patterned(700, 560));
    placeFrame(doc, {30, 40, 669, 519});
    struct Step {
        int screen;
        qreal ratio;
        QSize viewSize;  // logical
        int dragPicturePixels;  // for a drag of 10 logical pixels
    };
    const Step steps[] = {{0, 2, {350, 280}, 20}, {1, 1, {700, 560}, 10}, {0, 2, {350, 280}, 20}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.screen);
        moveToScreen(step.screen);
        ASSERT_EQ(doc->view()->devicePixelRatioF(), step.ratio);
        EXPECT_EQ(doc->zoom(), 100);
        EXPECT_EQ(doc->view()->size(), step.viewSize);
        EXPECT_EQ(doc->clientSize(), step.viewSize);
        const FrameRect before = doc->frame().Selection;
        drag(doc, {-10, 0});
        const FrameRect after = doc->frame().Selection;
        EXPECT_EQ(before.Left - after.Left, step.dragPicturePixels);
        EXPECT_EQ(after.Top, before.Top);
        drag(doc, {10, 0});
        EXPECT_EQ(doc->frame().Selection, before);
    }
}

}  // namespace
