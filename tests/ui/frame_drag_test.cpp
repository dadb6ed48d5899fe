// The selection frame in a document window: the presets, and the mouse drags
// sent as real mouse events to the picture view, checked on the frame, on
// the picture's pixels and on what the view shows.
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>

#include "DocumentFixture.h"
#include "picture/DisplayFormat.h"
#include "platform/SpeedButton.h"

namespace {

using picture::FrameRect;
using testdoc::samePixels;
using testdoc::withOutline;

class FrameDrag : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        mainWindow->resize(1700, 1400);  // a 1600 x 1200 picture in sight at 100 %
    }

    void open(int32_t width, int32_t height)
    {
        original = testdoc::patterned(width, height);
        doc = testdoc::documentWith(*mainWindow, QStringLiteral("/pictures/a.bmp"), original.clone());
        QCoreApplication::processEvents();  // shown once whole: later steps repaint only what they change
    }

    PictureView* view() const { return doc->view(); }
    void press(Qt::MouseButton button, QPoint at) { QTest::mousePress(view(), button, {}, at); }
    void move(QPoint to) { QTest::mouseMove(view(), to); }
    void release(Qt::MouseButton button, QPoint at) { QTest::mouseRelease(view(), button, {}, at); }
    void drag(Qt::MouseButton button, QPoint from, QPoint by)
    {
        press(button, from);
        move(from + by);
        release(button, from + by);
    }
    // A pointer move with no button held, as mouse tracking reports it.
    void hover(QPoint to)
    {
        QMouseEvent event(QEvent::MouseMove, to, view()->mapTo(view()->window(), to), view()->mapToGlobal(to),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &event);
    }

    // The frame is where expected, and the picture is the original with that
    // frame's outline and nothing else.
    void expectFrame(const FrameRect& expected)
    {
        EXPECT_EQ(doc->frame().Selection, expected);
        EXPECT_TRUE(samePixels(doc->picture(), withOutline(original, expected)));
    }

    picture::Bitmap original;
    DocumentWindow* doc = nullptr;
};

struct PresetRow {
    const char* what;
    std::function<void(MainWindow&)> choose;
    FrameRect placed;  // on a 1600 x 1200 picture
};

// The preset's menu item, and the toolbar button at that place from the left.
auto item(picture::FramePreset size)
{
    return [size](MainWindow& mainWindow) { mainWindow.presetItem(size)->trigger(); };
}
auto button(int place)
{
    return [place](MainWindow& mainWindow) { mainWindow.presetButtons().at(place)->click(); };
}

const PresetRow presets[] = {
    {"640*480", item({640, 480}), {480, 360, 1119, 839}},
    {"800*600", item({800, 600}), {400, 300, 1199, 899}},
    {"1024*768", item({1024, 768}), {288, 216, 1311, 983}},
    {"1152*864", item({1152, 864}), {224, 168, 1375, 1031}},
    {"1280*1024", item({1280, 1024}), {160, 88, 1439, 1111}},
    {"320*480", item({320, 480}), {640, 360, 959, 839}},
    {"400*600", item({400, 600}), {600, 300, 999, 899}},
    {"512*768", item({512, 768}), {544, 216, 1055, 983}},
    {"576*864", item({576, 864}), {512, 168, 1087, 1031}},
    {"640*1024", item({640, 1024}), {480, 88, 1119, 1111}},
    {"button 640", button(0), {480, 360, 1119, 839}},
    {"button 800", button(1), {400, 300, 1199, 899}},
    {"button 1024", button(2), {288, 216, 1311, 983}},
    {"button 1152", button(3), {224, 168, 1375, 1031}},
    {"button 1200", button(4), {160, 88, 1439, 1111}},
};

}  // namespace

TEST_F(FrameDrag, EveryPresetCentresItsFrameAndLeavesNoTraceOfTheLastOne)
{
    for (QAction* item : {mainWindow->presetItem({640, 480}), mainWindow->presetItem({640, 1024})})
        item->setEnabled(true);
    mainWindow->presetItem({640, 480})->trigger();  // no document open: nothing happens
    mainWindow->presetItem({640, 1024})->trigger();
    EXPECT_TRUE(fake.errors.empty());

    open(1600, 1200);
    for (const PresetRow& row : presets) {
        SCOPED_TRACE(row.what);
        row.choose(*mainWindow);
        EXPECT_TRUE(doc->frame().HasSelection);
        expectFrame(row.placed);
    }
    EXPECT_TRUE(testdoc::viewShows(view(), doc->picture(), 1));

    // After a drag the same preset puts the frame back in the middle.
    drag(Qt::LeftButton, {300, 300}, {-37, 52});
    drag(Qt::RightButton, {300, 300}, {-90, 0});
    mainWindow->presetItem({1280, 1024})->trigger();
    expectFrame({160, 88, 1439, 1111});
}

TEST_F(FrameDrag, LeftDragFollowsThePointerAndLeavesAnEdgeAtOnce)
{
    open(1600, 1200);
    mainWindow->presetItem({1024, 768})->trigger();
    drag(Qt::LeftButton, {200, 150}, {10, 5});
    expectFrame({298, 221, 1321, 988});

    // Pushed 400 to the left it stops at the edge, size kept; the first
    // motion back to the right moves it off the edge.
    press(Qt::LeftButton, {500, 400});
    move({100, 400});
    expectFrame({0, 221, 1023, 988});
    move({107, 398});
    expectFrame({7, 219, 1030, 986});
    release(Qt::LeftButton, {107, 398});

    mainWindow->presetItem({1024, 768})->trigger();
    drag(Qt::LeftButton, {200, 150}, {400, 300});
    expectFrame({576, 432, 1599, 1199});
    EXPECT_TRUE(testdoc::viewShows(view(), doc->picture(), 1));
}

TEST_F(FrameDrag, LeftDragGoesOnOutsideTheViewAndStaysInside)
{
    open(1600, 1200);
    mainWindow->presetItem({1024, 768})->trigger();
    press(Qt::LeftButton, {60, 80});
    move({-40, 70});  // left of the view
    expectFrame({188, 206, 1211, 973});
    move({-400, -300});
    expectFrame({0, 0, 1023, 767});
    release(Qt::LeftButton, {-400, -300});
    EXPECT_FALSE(doc->frame().Moving);
}

TEST_F(FrameDrag, RightDragResizesAtThePresetsShapeWithinThePicture)
{
    open(1600, 1200);
    const struct {
        picture::FramePreset preset;
        int motion;
        FrameRect resized;
    } cases[] = {
        {{1024, 768}, 10, {288, 216, 1321, 990}},
        {{1024, 768}, 1000, {288, 216, 1599, 1199}},  // the right edge reached, the height following
        {{1024, 768}, -1100, {288, 216, 289, 216}},   // past the left edge: the smallest frame
        {{320, 480}, 0, {640, 360, 959, 838}},        // at its preset width one row short
        {{640, 1024}, -700, {480, 88, 481, 90}},       // smallest 640*1024 frame: 3 rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.motion);
        mainWindow->presetItem(c.preset)->trigger();
        const QPoint from(c.motion > 0 ? 300 : 1200, 300);  // the pointer stays over the view
        drag(Qt::RightButton, from, {c.motion, 37});
        expectFrame(c.resized);
    }

    // From the smallest frame a drag to the right grows it again.
    mainWindow->presetItem({1024, 768})->trigger();
    press(Qt::RightButton, {1200, 300});
    move({100, 300});
    expectFrame({288, 216, 289, 216});
    move({110, 300});
    expectFrame({288, 216, 299, 224});
    release(Qt::RightButton, {110, 300});

    // The bottom edge reached first: the width follows the height.
    mainWindow->presetItem({1024, 768})->trigger();
    drag(Qt::LeftButton, {500, 500}, {0, 84});
    drag(Qt::RightButton, {300, 300}, {1000, 0});
    expectFrame({288, 300, 1486, 1199});
    EXPECT_TRUE(testdoc::viewShows(view(), doc->picture(), 1));
}

TEST_F(FrameDrag, BothButtonsMoveThenResizeAndEitherReleaseEndsBoth)
{
    open(1600, 1200);
    for (auto [first, second] : {std::pair{Qt::LeftButton, Qt::RightButton}, std::pair{Qt::RightButton, Qt::LeftButton}}) {
        for (Qt::MouseButton released : {Qt::LeftButton, Qt::RightButton}) {
            SCOPED_TRACE(std::to_string(int(first)) + " then " + std::to_string(int(second)) + ", released " +
                         std::to_string(int(released)));
            mainWindow->presetItem({320, 480})->trigger();
            press(first, {400, 400});
            press(second, {400, 400});
            move({410, 403});
            expectFrame({650, 363, 969, 841});  // moved, then one row shorter from the width
            release(released, {410, 403});
            EXPECT_FALSE(doc->frame().Moving);
            EXPECT_FALSE(doc->frame().Resizing);
            move({450, 450});  // the other button still held: nothing moves
            expectFrame({650, 363, 969, 841});
            release(released == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton, {450, 450});
        }
    }
}

TEST_F(FrameDrag, FrameLargerThanThePictureMovesWithoutLimit)
{
    open(800, 600);
    mainWindow->presetItem({1024, 768})->trigger();
    expectFrame({-112, -84, 911, 683});
    EXPECT_TRUE(samePixels(doc->picture(), original));  // every stroke lies outside

    drag(Qt::LeftButton, {300, 300}, {-500, 700});
    expectFrame({-612, 616, 411, 1383});
    drag(Qt::LeftButton, {300, 300}, {500, -700});
    drag(Qt::RightButton, {300, 300}, {1, 0});
    expectFrame({-112, -84, 799, 599});

    // Taller than the picture but narrower: no limit sideways either.
    open(1600, 400);
    mainWindow->presetItem({640, 480})->trigger();
    expectFrame({480, -40, 1119, 439});
    drag(Qt::LeftButton, {300, 300}, {-700, 0});
    expectFrame({-220, -40, 419, 439});

    // A frame whose Right is exactly 0 is still erased by the next move.
    drag(Qt::LeftButton, {300, 300}, {-419, 0});
    expectFrame({-639, -40, 0, 439});
    drag(Qt::LeftButton, {300, 300}, {700, 0});
    expectFrame({61, -40, 700, 439});
}

TEST_F(FrameDrag, ReducedViewConvertsPointerMotionToPicturePixels)
{
    open(1600, 1200);
    mainWindow->presetItem({1024, 768})->trigger();
    mainWindow->runCommand(Command::Reduce);
    QCoreApplication::processEvents();
    drag(Qt::LeftButton, {100, 100}, {3, -2});
    expectFrame({294, 212, 1317, 979});
    drag(Qt::RightButton, {300, 100}, {-10, 5});
    expectFrame({294, 212, 1297, 964});
    EXPECT_TRUE(testdoc::viewShows(view(), doc->picture(), 2));

    mainWindow->presetItem({1024, 768})->trigger();
    mainWindow->runCommand(Command::Reduce);
    QCoreApplication::processEvents();
    drag(Qt::LeftButton, {100, 100}, {3, -2});
    expectFrame({300, 208, 1323, 975});
    EXPECT_TRUE(testdoc::viewShows(view(), doc->picture(), 4));
}

// The right button does not hold the pointer: outside the view its motion is
// not seen, and coming back the frame follows from where it left. Its
// release outside the view ends the drag.
TEST_F(FrameDrag, RightDragIsNotSeenOutsideTheViewAndEndsOnAnyRelease)
{
    open(1600, 1200);
    mainWindow->presetItem({1024, 768})->trigger();
    press(Qt::RightButton, {1500, 300});
    move({1700, 300});  // beyond the view's right side
    expectFrame({288, 216, 1311, 983});
    move({1520, 300});  // back over the view: 20 to the right of the last seen position
    expectFrame({288, 216, 1331, 998});
    move({1800, 300});
    release(Qt::RightButton, {1800, 300});
    EXPECT_FALSE(doc->frame().Resizing);
    hover({1400, 300});  // no button held: nothing resizes
    expectFrame({288, 216, 1331, 998});

    // Where the main window's edge hides the view, the pointer is off it too.
    mainWindow->resize(700, 500);
    QCoreApplication::processEvents();
    const int hiddenFrom = view()->visibleRegion().boundingRect().right() + 1;
    ASSERT_LT(hiddenFrom, 1000);
    press(Qt::RightButton, {100, 100});
    move({hiddenFrom + 50, 100});
    expectFrame({288, 216, 1331, 998});
    move({130, 100});
    expectFrame({288, 216, 1361, 1020});
    release(Qt::RightButton, {130, 100});
}

TEST_F(FrameDrag, NoFrameNoZoomOrMiddleButtonMeansNoDrag)
{
    open(400, 300);
    drag(Qt::LeftButton, {100, 100}, {20, 20});
    drag(Qt::RightButton, {100, 100}, {20, 20});
    EXPECT_FALSE(doc->frame().HasSelection);
    EXPECT_TRUE(samePixels(doc->picture(), original));

    mainWindow->presetItem({640, 480})->trigger();
    drag(Qt::MiddleButton, {100, 100}, {20, 20});
    expectFrame({-120, -90, 519, 389});

    // A window that never got a picture takes a preset but ignores drags.
    mainWindow->runCommand(Command::New);
    DocumentWindow* empty = mainWindow->activeDocument();
    mainWindow->presetItem({320, 480})->trigger();
    EXPECT_EQ(empty->frame().Selection, (FrameRect{-160, -240, 159, 239}));
    QTest::mousePress(empty->view(), Qt::LeftButton, {}, {50, 50});
    QTest::mouseMove(empty->view(), {80, 90});
    QTest::mouseRelease(empty->view(), Qt::LeftButton, {}, {80, 90});
    EXPECT_EQ(empty->frame().Selection, (FrameRect{-160, -240, 159, 239}));
}

// A drag step repaints the strips the old and the new outline cover, not
// the picture: the middle of the frame is never painted again.
TEST_F(FrameDrag, DragStepRepaintsOnlyTheOutlinesStrips)
{
    for (int scale : {1, 4}) {
        SCOPED_TRACE(scale);
        open(800, 600);
        mainWindow->presetItem({640, 480})->trigger();  // (80, 60)-(719, 539)
        if (scale == 4) {
            mainWindow->runCommand(Command::Reduce);
            mainWindow->runCommand(Command::Reduce);
        }
        QCoreApplication::processEvents();

        QRegion painted;
        struct PaintSpy : QObject {
            QRegion* painted;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    *painted += static_cast<QPaintEvent*>(event)->region();
                return false;
            }
        } spy;
        spy.painted = &painted;
        view()->installEventFilter(&spy);
        drag(Qt::LeftButton, {40, 40}, {4, 4});
        QCoreApplication::processEvents();
        view()->removeEventFilter(&spy);

        const FrameRect moved{80 + 4 * scale, 60 + 4 * scale, 719 + 4 * scale, 539 + 4 * scale};
        expectFrame(moved);
        auto shown = [scale](int x, int y) { return QPoint(x / scale, y / scale); };
        EXPECT_TRUE(painted.contains(shown(80, 300)));           // the old left side
        EXPECT_TRUE(painted.contains(shown(moved.Right, 300)));  // the new right side
        EXPECT_FALSE(painted.contains(shown(400, 300)));         // the middle
        EXPECT_FALSE(painted.contains(shown(20, 20)));           // outside the frame
        EXPECT_TRUE(testdoc::viewShows(view(), doc->picture(), scale));
    }
}

// A 4-bit picture is shown from a converted copy; a frame step refreshes the
// copy where the outline went, so the screen shows the picture as it is.
TEST_F(FrameDrag, PictureShownThroughACopyShowsTheFrameStepsToo)
{
    picture::Bitmap fourBits(700, 520, 4);
    for (uint8_t i = 0; i < 16; ++i)
        fourBits.palette.push_back({uint8_t(i * 16), uint8_t(255 - i * 8), uint8_t(i * 5), 0});
    for (int32_t y = 0; y < fourBits.height(); ++y)
        for (size_t x = 0; x < fourBits.stride(); ++x)
            fourBits.row(y)[x] = uint8_t((x * 7 + size_t(y) * 3) & 0xFF);
    doc = testdoc::documentWith(*mainWindow, QStringLiteral("/pictures/16.bmp"), std::move(fourBits));
    QCoreApplication::processEvents();
    ASSERT_FALSE(view()->sharesBitmapMemory());

    mainWindow->presetItem({640, 480})->trigger();
    drag(Qt::LeftButton, {300, 300}, {9, -7});
    EXPECT_EQ(doc->frame().Selection, (FrameRect{39, 13, 678, 492}));
    EXPECT_TRUE(testdoc::viewShows(view(), picture::toDisplayFormat(doc->picture()), 1));
}
