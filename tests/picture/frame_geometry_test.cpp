/*
 * Checks the arithmetic of placing, moving and resizing the frame, without drawing anything.
 * presetPlacement centres a preset, and frameMouseDown, frameMouseMove and frameMouseUp turn
 * pointer motion into a new Selection, which the caller stores. Motion is measured from the last
 * pointer position and scaled by 100 / zoom. The left button moves the frame, and the right one
 * widens it while the height follows the preset's ratio. The cases pin down clamping at the
 * picture's edges, the smallest frame, truncation of the height and 32-bit wraparound.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "picture/Frame.h"
#include "picture/FrameGeometry.h"
#include "TestPictures.h"

using picture::FrameState;
using picture::MouseButton;
using picture::PictureSize;
using picture::FrameRect;

namespace {

FrameState placedFrame(FrameRect selection, int32_t presetW, int32_t presetH)
{
    FrameState f;
    f.PresetRect = {0, 0, presetW, presetH};
    // UpdateAspect is called only after PresetRect is set, so the aspect state the resize step
    // uses follows the preset given here.
    picture::UpdateAspect(f);
    f.Selection = selection;
    f.HasSelection = true;
    return f;
}

// One drag of (dx, dy) display pixels with the button, from an arbitrary
// start, as the window reports it; the frame moves to whatever the step gives.
FrameRect drag(FrameState& f, MouseButton button, int32_t dx, int32_t dy, PictureSize picture)
{
    const int32_t startX = 300, startY = 200;
    picture::frameMouseDown(f, button, startX, startY);
    auto r = picture::frameMouseMove(f, 100, startX + dx, startY + dy, picture);
    EXPECT_TRUE(r.has_value());
    if (r)
        f.Selection = *r;  // what MoveFrame does
    picture::frameMouseUp(f);
    return f.Selection;
}

// The 1024 x 768 preset as presetPlacement centres it in big: (1600 - 1024) / 2 = 288 and (1200 -
// 768) / 2 = 216.
const FrameRect centred1024{288, 216, 1311, 983};
const PictureSize big{1600, 1200};

TEST(FrameGeometry, PresetIsPlacedCentredAtExactlyItsSize)
{
    struct Case {
        PictureSize picture;
        int32_t w, h;
        FrameRect expected;
    } cases[] = {
        {{1600, 1200}, 1024, 768, {288, 216, 1311, 983}},
        {{1601, 1201}, 1024, 768, {288, 216, 1311, 983}},
        {{1024, 768}, 1024, 768, {0, 0, 1023, 767}},
        {{800, 600}, 1024, 768, {-112, -84, 911, 683}},
        {{801, 601}, 1024, 768, {-111, -83, 912, 684}},  // truncation toward zero, not floor
        {{0, 0}, 640, 480, {-320, -240, 319, 239}},
        {{1600, 1200}, 320, 480, {640, 360, 959, 839}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture::presetPlacement(c.picture, c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(FrameGeometry, WorkedExamplesOfMovingAndResizing)
{
    struct Case {
        const char* what;
        PictureSize picture;
        FrameRect start;
        MouseButton button;
        int32_t dx, dy, zoom;
        FrameRect expected;
    } cases[] = {
        {"move", big, centred1024, MouseButton::Left, 10, 5, 100, {298, 221, 1321, 988}},
        {"move at 50", big, centred1024, MouseButton::Left, 3, -2, 50, {294, 212, 1317, 979}},
        {"move at 25", big, centred1024, MouseButton::Left, 3, -2, 25, {300, 208, 1323, 975}},
        {"held at the left", big, centred1024, MouseButton::Left, -400, 0, 100, {0, 216, 1023, 983}},
        {"held bottom right", big, centred1024, MouseButton::Left, 400, 300, 100, {576, 432, 1599, 1199}},
        {"resize", big, centred1024, MouseButton::Right, 10, 0, 100, {288, 216, 1321, 990}},
        {"resize at 50", big, centred1024, MouseButton::Right, -10, 0, 50, {288, 216, 1291, 968}},
        {"resize at 25", big, centred1024, MouseButton::Right, 3, 7, 25, {288, 216, 1323, 992}},
        {"smallest", big, centred1024, MouseButton::Right, -2000, 0, 100, {288, 216, 289, 216}},
        {"right edge", big, centred1024, MouseButton::Right, 1000, 0, 100, {288, 216, 1599, 1199}},
        {"bottom edge", big, {288, 300, 1311, 1067}, MouseButton::Right, 1000, 0, 100, {288, 300, 1486, 1199}},
        {"overhanging resize", {800, 600}, {-112, -84, 911, 683}, MouseButton::Right, 1, 0, 100, {-112, -84, 799, 599}},
        {"overhanging move", {800, 600}, {-112, -84, 911, 683}, MouseButton::Left, -50, 1000, 100, {-162, 916, 861, 1683}},
        {"taller, narrower", {1600, 600}, {288, -84, 1311, 683}, MouseButton::Left, -400, 0, 100, {-112, -84, 911, 683}},
        {"middle button", big, centred1024, MouseButton::Middle, 10, 5, 100, centred1024},
    };
    for (const Case& c : cases) {
        FrameState f = placedFrame(c.start, 1024, 768);
        picture::frameMouseDown(f, c.button, 300, 200);
        // Each case is one drag from (300, 200). At zoom 50 a 3-pixel move shifts the frame 6
        // picture pixels, and at zoom 25 it shifts 12. A right drag sets the width from dx alone
        // and the height to width * 769 / 1025 rows, truncated: 10 pixels make 1034 columns, 1034
        // * 769 / 1025 = 775 rows, and the bottom becomes 216 + 774 = 990. A frame that does not
        // fit the picture moves without being held at its edges, as the overhanging and taller
        // cases show. Middle-button motion gives no result, so the start is expected.
        auto r = picture::frameMouseMove(f, c.zoom, 300 + c.dx, 200 + c.dy, c.picture);
        EXPECT_EQ(r.value_or(c.start), c.expected) << c.what;
    }
}

TEST(FrameGeometry, SmallestFrameHasTheRowsOfThePresetRatio)
{
    struct Case {
        int32_t w, h, rows;
    } cases[] = {{640, 480, 1},  {800, 600, 1},  {1024, 768, 1}, {1152, 864, 1}, {1280, 1024, 1},
                 {320, 480, 2},  {400, 600, 2},  {512, 768, 2},  {576, 864, 2},  {640, 1024, 3}};
    for (const Case& c : cases) {
        // Dragging far left leaves the smallest frame, two columns wide, with 2 * (H + 1) / (W +
        // 1) rows: 2 * 481 / 641 = 1 for 640 x 480, 2 * 481 / 321 = 2 for 320 x 480 and 2 * 1025 /
        // 641 = 3 for 640 x 1024.
        FrameState f = placedFrame({100, 100, 100 + c.w - 1, 100 + c.h - 1}, c.w, c.h);
        FrameRect r = drag(f, MouseButton::Right, -5000, 0, big);
        EXPECT_EQ(r, (FrameRect{100, 100, 101, 100 + c.rows - 1})) << c.w << "x" << c.h;
        // Dragging right again grows it from there.
        r = drag(f, MouseButton::Right, 98, 0, big);
        EXPECT_EQ(r.Right, 199);
        // From right edge 101, a drag of 98 reaches 199, giving 100 columns whose height follows
        // the same formula.
        EXPECT_EQ(r.Bottom - r.Top + 1, 100 * (c.h + 1) / (c.w + 1)) << c.w << "x" << c.h;
    }
}

TEST(FrameGeometry, WideFramesKeepARowAsLongAsTheyHaveColumns)
{
    // At (H + 1) / (W + 1) the 21:9 and 32:9 sizes would give no row to a
    // frame a few pixels wide.
    struct Case {
        int32_t w, h, dx;
        FrameRect expected;
    } cases[] = {
        {2560, 1080, -5000, {100, 100, 101, 100}},  // the smallest frame
        {3440, 1440, -5000, {100, 100, 101, 100}},
        {5120, 1440, -5000, {100, 100, 101, 100}},
        {5120, 1440, 1, {100, 100, 102, 100}},      // 3 wide: 3 * 1441 / 5121 is 0
        {5120, 1440, 6, {100, 100, 107, 101}},      // 8 wide: the ratio gives two rows
    };
    for (const Case& c : cases) {
        // For 2560 x 1080 the smallest frame gets 2 * 1081 / 2561 = 0 rows and is kept at one. A
        // frame 8 wide at 5120 x 1440 gets 8 * 1441 / 5121 = 2 rows, so its bottom is 101.
        FrameState f = placedFrame({100, 100, 101, 100}, c.w, c.h);
        EXPECT_EQ(drag(f, MouseButton::Right, c.dx, 0, big), c.expected) << c.w << "x" << c.h << " by " << c.dx;
    }
}

TEST(FrameGeometry, HalfScreenFrameAtItsPresetWidthIsOneRowShort)
{
    // A drag of zero still recomputes the height: 320 * 481 / 321 = 479 rows gives bottom 360 +
    // 478 = 838. For 640 x 1024, 640 * 1025 / 641 = 1023 rows gives bottom 1022. For 1024 x 768,
    // 1024 * 769 / 1025 = 768 leaves the centred frame unchanged.
    FrameState f = placedFrame({640, 360, 959, 839}, 320, 480);
    FrameRect r = drag(f, MouseButton::Right, 0, 0, big);
    EXPECT_EQ(r, (FrameRect{640, 360, 959, 838}));
    f = placedFrame({0, 0, 639, 1023}, 640, 1024);
    EXPECT_EQ(drag(f, MouseButton::Right, 0, 0, big).Bottom, 1022);
    f = placedFrame(centred1024, 1024, 768);
    EXPECT_EQ(drag(f, MouseButton::Right, 0, 0, big), centred1024);
}

TEST(FrameGeometry, FrameHeldAtAnEdgeLeavesItAtOnceWhenThePointerTurns)
{
    FrameState f = placedFrame(centred1024, 1024, 768);
    picture::frameMouseDown(f, MouseButton::Left, 500, 500);
    // Each step measures from the previous pointer position, so the 400 pixels dropped at the edge
    // when x reached 100 are not owed back, and turning by 5 moves the frame by 5.
    auto step = [&](int32_t x, int32_t y) {
        f.Selection = *picture::frameMouseMove(f, 100, x, y, big);
        return f.Selection;
    };
    EXPECT_EQ(step(100, 500), (FrameRect{0, 216, 1023, 983}));
    EXPECT_EQ(step(-300, 500), (FrameRect{0, 216, 1023, 983}));  // outside the view, still held
    EXPECT_EQ(step(-295, 500), (FrameRect{5, 216, 1028, 983}));
}

TEST(FrameGeometry, BothDragsMoveThenRecomputeTheHeight)
{
    // A half-screen frame at full size loses one row to the resize step,
    // which sees no horizontal motion after the move step.
    FrameState f = placedFrame({640, 360, 959, 839}, 320, 480);
    picture::frameMouseDown(f, MouseButton::Left, 10, 10);
    picture::frameMouseDown(f, MouseButton::Right, 10, 10);
    // The move gives (650, 365, 969, 844). The resize step then keeps 320 columns and sets 320 *
    // 481 / 321 = 479 rows, so the bottom becomes 365 + 478 = 843.
    auto r = picture::frameMouseMove(f, 100, 20, 15, big);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (FrameRect{650, 365, 969, 843}));
    // Both steps leave the last pointer position at the new point, not at the press.
    EXPECT_EQ(f.LastX, 20);
    EXPECT_EQ(f.LastY, 15);
    // Releasing either button ends both drags.
    picture::frameMouseUp(f);
    EXPECT_FALSE(f.Moving);
    EXPECT_FALSE(f.Resizing);
    EXPECT_FALSE(picture::frameMouseMove(f, 100, 40, 40, big));
}

TEST(FrameGeometry, NoDragWithoutAFrameOrWithoutAZoom)
{
    FrameState none;
    picture::frameMouseDown(none, MouseButton::Left, 5, 5);
    picture::frameMouseDown(none, MouseButton::Right, 5, 5);
    // Without HasSelection, neither button press starts a drag.
    EXPECT_FALSE(none.Moving || none.Resizing);
    EXPECT_FALSE(picture::frameMouseMove(none, 100, 50, 50, big));

    FrameState unzoomed = placedFrame({-320, -240, 319, 239}, 640, 480);
    picture::frameMouseDown(unzoomed, MouseButton::Left, 5, 5);
    // A zoom of 0 gives no result and leaves LastX at the press.
    EXPECT_FALSE(picture::frameMouseMove(unzoomed, 0, 50, 50, {0, 0}));
    EXPECT_EQ(unzoomed.LastX, 5);
}

TEST(FrameGeometry, ArithmeticWrapsAt32BitsInsteadOfOverflowing)
{
    // A frame dragged without limit towards the end of the range wraps around.
    FrameState f = placedFrame({INT32_MAX - 10, 0, INT32_MAX - 1, 10}, 1024, 768);
    // INT32_MAX - 10 + 100 wraps to INT32_MIN + 89, and the right edge wraps the same way.
    FrameRect r = drag(f, MouseButton::Left, 100, 0, big);
    EXPECT_EQ(r.Left, INT32_MIN + 89);
    EXPECT_EQ(r.Right, INT32_MIN + 98);
    // Pointer motion itself wraps: from INT32_MIN to INT32_MAX is -1.
    f = placedFrame({-5000, 0, -4000, 10}, 1024, 768);
    picture::frameMouseDown(f, MouseButton::Left, INT32_MIN, 0);
    // The wrapped motion of -1 moves the left edge from -5000 to -5001.
    EXPECT_EQ(picture::frameMouseMove(f, 100, INT32_MAX, 0, big)->Left, -5001);
    // Width times (H + 1) wraps too rather than being undefined.
    f = placedFrame({0, 0, 10, 10}, 1024, INT32_MAX - 1);
    r = drag(f, MouseButton::Right, 0, 0, {INT32_MAX, INT32_MAX});
    // 11 * 2147483647 wraps to 2147483637; / 1025 = 2095105.
    EXPECT_EQ(r, (FrameRect{0, 0, 10, 2095104}));
}

}  // namespace
