// The whole picture in sight and frames cut for a screen: View > Whole
// picture and the steps from it, Area > Largest frame, Edit > Copy at the
// screen's size, and the readout of a frame beside its target.
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include "DocumentFixture.h"
#include "TransferFixture.h"
#include "picture/FrameGeometry.h"
#include "picture/LargestFrame.h"
#include "picture/Resample.h"
#include "platform/ClipboardImage.h"
#include "windows/FrameReadoutLabel.h"
#include "windows/ScreenMenus.h"

namespace {

using picture::FrameRect;

class TargetSize : public TransferFixture {
protected:
    QString readout() const { return mainWindow->statusBar()->findChild<FrameReadoutLabel*>()->text(); }
    QString zoomText() const { return mainWindow->zoomText()->text(); }
    bool offered(Command command) const { return mainWindow->action(command)->isEnabled(); }

    // The client area Whole picture has to fit: the MDI area less the
    // document window's frame.
    QSize roomFor(const DocumentWindow& doc) const
    {
        return mainWindow->documentArea()->viewport()->size() - (doc.size() - doc.clientSize());
    }

    void drag(DocumentWindow* doc, Qt::MouseButton button, QPoint from, QPoint by)
    {
        QTest::mousePress(doc->view(), button, {}, from);
        QTest::mouseMove(doc->view(), from + by);
        QTest::mouseRelease(doc->view(), button, {}, from + by);
    }
};

TEST_F(TargetSize, NewItemsShowAfterTheirNeighbours)
{
    const QList<QAction*> view = mainWindow->menu(Menu::View)->actions();
    ASSERT_GE(view.size(), 3);
    EXPECT_EQ(view.indexOf(mainWindow->action(Command::ShowWholePicture)),
              view.indexOf(mainWindow->action(Command::Reduce)) + 1);
    EXPECT_EQ(mainWindow->action(Command::ShowWholePicture)->text(), QStringLiteral("全体表示(&W)"));

    const QList<QAction*> area = mainWindow->menu(Menu::Area)->actions();
    EXPECT_EQ(area.indexOf(mainWindow->action(Command::LargestFrame)),
              area.indexOf(mainWindow->screenMenus()->wideScreens()->menuAction()) + 1);
    EXPECT_EQ(mainWindow->action(Command::LargestFrame)->text(), QStringLiteral("最大の範囲(&M)"));

    const QList<QAction*> edit = mainWindow->menu(Menu::Edit)->actions();
    EXPECT_EQ(edit.indexOf(mainWindow->action(Command::CopyAtTargetSize)),
              edit.indexOf(mainWindow->menu(Menu::SpecialCopy)->menuAction()) + 1);
    EXPECT_EQ(mainWindow->action(Command::CopyAtTargetSize)->text(), QStringLiteral("画面の大きさでｺﾋﾟｰ(&F)"));
    EXPECT_FALSE(mainWindow->action(Command::CopyAtTargetSize)->statusTip().isEmpty());
}

TEST_F(TargetSize, WholePictureFitsTheAreaAndStepsGoToTheNeighbouringSteps)
{
    mainWindow->resize(900, 700);
    DocumentWindow* doc = showPicture(patterned(6000, 4000));
    QCoreApplication::processEvents();
    const QSize room = roomFor(*doc);
    run(Command::ShowWholePicture);
    const int zoom = doc->zoom();
    ASSERT_GT(zoom, 0);
    ASSERT_LT(zoom, 25);
    // The largest whole percentage that fits: one more would not.
    EXPECT_LE(doc->clientSize().width(), room.width());
    EXPECT_LE(doc->clientSize().height(), room.height());
    EXPECT_EQ(doc->clientSize(), QSize(6000 * zoom / 100, 4000 * zoom / 100));
    EXPECT_TRUE(6000 * (zoom + 1) / 100 > room.width() || 4000 * (zoom + 1) / 100 > room.height());
    EXPECT_EQ(zoomText(), QString::number(zoom) + QLatin1Char('%'));
    EXPECT_TRUE(offered(Command::Enlarge));
    EXPECT_FALSE(offered(Command::Reduce));

    run(Command::Reduce);  // below 25 %: nothing happens
    EXPECT_EQ(doc->zoom(), zoom);
    run(Command::Enlarge);
    EXPECT_EQ(doc->zoom(), 25);
    EXPECT_EQ(zoomText(), QStringLiteral("25%"));
    EXPECT_EQ(doc->clientSize(), QSize(1500, 1000));

    // A picture that fits at a scale between the steps goes down to the step below.
    DocumentWindow* mid = showPicture(patterned(1000, 900));
    QCoreApplication::processEvents();
    run(Command::ShowWholePicture);
    const int midZoom = mid->zoom();
    ASSERT_GT(midZoom, 50);
    ASSERT_LT(midZoom, 100);
    EXPECT_EQ(zoomText(), QString::number(midZoom) + QLatin1Char('%'));
    EXPECT_TRUE(offered(Command::Enlarge) && offered(Command::Reduce));
    run(Command::Reduce);
    EXPECT_EQ(mid->zoom(), 50);

    // A picture that fits whole stays at 100 %.
    DocumentWindow* small = showPicture(patterned(200, 100));
    run(Command::ShowWholePicture);
    EXPECT_EQ(small->zoom(), 100);
    EXPECT_EQ(small->clientSize(), QSize(200, 100));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(TargetSize, DragsAndKeysAtTheWholePictureScaleMoveByMotionTimes100OverTheScale)
{
    mainWindow->resize(900, 700);
    DocumentWindow* doc = showPicture(patterned(4000, 3000));
    mainWindow->presetItem({1024, 768})->trigger();
    QCoreApplication::processEvents();
    run(Command::ShowWholePicture);
    const int zoom = doc->zoom();
    ASSERT_LT(zoom, 25);
    const FrameRect before = doc->frame().Selection;
    drag(doc, Qt::LeftButton, {100, 100}, {7, -3});
    EXPECT_EQ(doc->frame().Selection.Left, before.Left + 7 * 100 / zoom);
    EXPECT_EQ(doc->frame().Selection.Top, before.Top + (-3 * 100 / zoom));
    const FrameRect moved = doc->frame().Selection;
    QTest::keyClick(doc, Qt::Key_Right);
    EXPECT_EQ(doc->frame().Selection.Left, moved.Left + 1);
    // The copy holds picture pixels whatever the scale.
    run(Command::Copy);
    EXPECT_EQ(clipboardImage().size(), QSize(1024, 768));
}

TEST_F(TargetSize, LargestFrameFillsThePictureAtTheTargetsShapeAndKeepsTheTarget)
{
    struct Case {
        QSize picture;
        picture::FramePreset target;
        FrameRect largest;
    } cases[] = {
        {{4000, 3000}, {1920, 1080}, {0, 375, 3999, 2624}},     // wider target: whole width
        {{3000, 4000}, {1920, 1080}, {0, 1156, 2999, 2843}},    // portrait picture
        {{6000, 2000}, {1280, 1024}, {1750, 0, 4249, 1999}},    // wider picture: whole height
        {{800, 600}, {1024, 768}, {0, 0, 799, 599}},            // same shape, frame past the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.width());
        DocumentWindow* doc = showPicture(patterned(c.picture.width(), c.picture.height()));
        doc->placePresetFrame(c.target.width, c.target.height);
        run(Command::LargestFrame);
        EXPECT_EQ(doc->frame().Selection, c.largest);
        EXPECT_EQ(picture::frameTarget(doc->frame())->width, c.target.width);
        EXPECT_EQ(picture::frameTarget(doc->frame())->height, c.target.height);
        doc->close();
        settle();
    }

    // The readout shows the target beside the frame while they differ, and
    // the right button makes the frame smaller at the same shape.
    mainWindow->resize(1400, 1100);
    DocumentWindow* doc = showPicture(patterned(4000, 3000));
    mainWindow->presetItem({1280, 1024})->trigger();
    EXPECT_EQ(readout(), QStringLiteral("1280*1024 (1360, 988)"));
    run(Command::LargestFrame);
    EXPECT_EQ(readout(), QStringLiteral("3750*3000 → 1280*1024 (125, 0)"));
    run(Command::Reduce);
    run(Command::Reduce);  // 25 %: a motion of 250 is 1000 picture pixels
    QCoreApplication::processEvents();
    drag(doc, Qt::RightButton, doc->frameCentreOnView(), {-250, 0});
    const picture::Area framed = picture::enclosedArea(doc->frame().Selection);
    EXPECT_EQ(framed.width(), 2750);
    EXPECT_NEAR(framed.height(), 2750 * 1024 / 1280, 1);
    EXPECT_EQ(readout(), QStringLiteral("2750*%1 → 1280*1024 (125, 0)").arg(framed.height()));

    // Without a frame nothing happens.
    DocumentWindow* bare = showPicture(patterned(300, 200));
    const std::vector<uint8_t> pixels = pixelBytes(bare->picture());
    run(Command::LargestFrame);
    EXPECT_FALSE(bare->frame().HasSelection);
    EXPECT_EQ(pixelBytes(bare->picture()), pixels);
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(TargetSize, CopyAtTheTargetSizeIsOfferedWithAFrameAndResamplesTheFramedPixels)
{
    EXPECT_FALSE(offered(Command::CopyAtTargetSize));
    DocumentWindow* framed = showPicture(patterned(4000, 3000));
    EXPECT_FALSE(offered(Command::CopyAtTargetSize));
    mainWindow->presetItem({1280, 1024})->trigger();
    EXPECT_TRUE(offered(Command::CopyAtTargetSize));
    run(Command::LargestFrame);
    const std::vector<uint8_t> shown = pixelBytes(framed->picture());

    run(Command::CopyAtTargetSize);
    ASSERT_TRUE(fake.errors.empty()) << fake.errors.front().toStdString();
    const QImage copied = clipboardImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), QSize(1280, 1024));
    // The frame's outline is not in the copy: it is the plain picture's region resampled.
    const picture::Bitmap plain = patterned(4000, 3000);
    const QImage expected = platform::toClipboardImage(
                                picture::resampled(plain, picture::enclosedArea(framed->frame().Selection), {1280, 1024}))
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(firstDifference(copied, [&](int x, int y) { return expected.pixel(x, y); }), "");
    EXPECT_EQ(pixelBytes(framed->picture()), shown);

    // Another document without a frame turns it off; back again turns it on.
    DocumentWindow* bare = showPicture(patterned(300, 200));
    EXPECT_FALSE(offered(Command::CopyAtTargetSize));
    mainWindow->documentArea()->setActiveSubWindow(framed);
    EXPECT_TRUE(offered(Command::CopyAtTargetSize));
    bare->close();
    framed->close();
    settle();
    EXPECT_FALSE(offered(Command::CopyAtTargetSize));
}

// At the target's own size the copy is Copy's: the same pixels, white
// where the frame reaches past the picture.
TEST_F(TargetSize, CopyAtTheFramesOwnSizeIsCopyWithWhiteOutsideThePicture)
{
    DocumentWindow* doc = showPicture(patterned(800, 600));
    mainWindow->presetItem({1024, 768})->trigger();
    ASSERT_EQ(doc->frame().Selection, (FrameRect{-112, -84, 911, 683}));
    run(Command::CopyAtTargetSize);
    const QImage copied = clipboardImage();
    ASSERT_EQ(copied.size(), QSize(1024, 768));
    EXPECT_EQ(firstDifference(copied, framedPattern(doc->picture(), doc->frame().Selection)), "");
}

}  // namespace
