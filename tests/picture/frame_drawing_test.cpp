/*
 * Checks that the frame outline is drawn so that drawing the same outline again restores the
 * picture's bytes. A preset places and draws the frame, and a new preset or a move takes the old
 * outline off before drawing the new one. FrameErased takes the outline off for the length of a
 * scope. Each test compares whole byte copies of a picture from makePicture taken before and after
 * drawing.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestPictures.h"
#include "picture/FrameDrawing.h"

using picture::FrameState;
using picture::MouseButton;
using picture::FrameRect;
using testpictures::bytesOf;
using testpictures::makePicture;

namespace {

const testpictures::Layout& layout24()
{
    // Built once on first use and kept, so every test gets the same eighth entry of allLayouts.
    static auto layouts = testpictures::allLayouts();
    return layouts[7];
}

TEST(FrameDrawing, APresetPlacesTheFrameAndASecondOneLeavesNoTraceOfTheFirst)
{
    auto picture = makePicture(layout24(), 200, 150);
    auto original = bytesOf(picture);
    FrameState frame;
    auto touched = picture::SetPresetArea(frame, picture, 64, 48);
    EXPECT_TRUE(frame.HasSelection);
    // Centred at exactly its size in 200 x 150: (200 - 64) / 2 = 68 and (150 - 48) / 2 = 51, so
    // the right edge is 68 + 63 = 131 and the bottom is 51 + 47 = 98.
    EXPECT_EQ(frame.Selection, (FrameRect{68, 51, 131, 98}));
    EXPECT_EQ(frame.AspectRect, (FrameRect{0, 0, 64, 48}));
    EXPECT_EQ(touched.size(), 4u);
    EXPECT_NE(bytesOf(picture), original);

    picture::SetPresetArea(frame, picture, 32, 48);
    EXPECT_EQ(frame.Selection, (FrameRect{84, 51, 115, 98}));
    picture::DrawFrame(frame, picture);  // erase the second frame: nothing of either is left
    EXPECT_EQ(bytesOf(picture), original);
}

TEST(FrameDrawing, AFrameWhoseRightIsZeroIsErasedByTheNextMove)
{
    auto picture = makePicture(layout24(), 100, 80);
    auto original = bytesOf(picture);
    FrameState frame;
    picture::SetPresetArea(frame, picture, 160, 120);  // larger than the picture: moves without limit
    picture::frameMouseDown(frame, MouseButton::Left, 50, 50);
    // The preset is placed at (-30, -20) to (129, 99), so a drag of 129 display pixels left at
    // zoom 100 puts its right edge on column 0.
    auto r = picture::frameMouseMove(frame, 100, 50 - 129, 50, picture::sizeOf(picture));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Right, 0);
    picture::MoveFrame(frame, picture, *r);
    r = picture::frameMouseMove(frame, 100, 50 - 100, 60, picture::sizeOf(picture));
    auto touched = picture::MoveFrame(frame, picture, *r);
    EXPECT_GE(touched.size(), 2u);  // the old outline's strips and the new one's
    picture::DrawFrame(frame, picture);
    EXPECT_EQ(bytesOf(picture), original);
}

TEST(FrameDrawing, FrameErasedDrawsTheFrameBackAlsoWhenTheWorkFails)
{
    auto picture = makePicture(layout24(), 100, 80);
    FrameState frame;
    picture::SetPresetArea(frame, picture, 40, 30);
    auto shown = bytesOf(picture);
    picture::DrawFrame(frame, picture);
    auto erased = bytesOf(picture);
    picture::DrawFrame(frame, picture);
    try {
        // Its constructor takes the drawn frame off and its destructor draws it again, also while
        // the exception unwinds this scope.
        picture::FrameErased whileCopying(frame, picture);
        EXPECT_EQ(bytesOf(picture), erased);
        throw std::runtime_error("copy failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(bytesOf(picture), shown);
}

}  // namespace
