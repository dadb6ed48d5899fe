#include <gtest/gtest.h>

#include "TestPictures.h"
#include "picture/FrameDrawing.h"
#include "picture/LargestFrame.h"

using picture::FramePreset;
using picture::FrameRect;
using picture::FrameState;
using picture::PictureSize;
using testpictures::bytesOf;
using testpictures::makePicture;

namespace {

TEST(LargestFrame, TheWholeWidthOrTheWholeHeightAtTheTargetsShapeCentred)
{
    struct Case {
        PictureSize picture;
        FramePreset target;
        FrameRect expected;
    } cases[] = {
        {{2560, 1600}, {1920, 1080}, {0, 80, 2559, 1519}},       // a wide screen on a 16:10 photo
        {{2560, 1600}, {1080, 1920}, {830, 0, 1729, 1599}},      // a portrait screen
        {{6028, 3391}, {3840, 2160}, {0, 0, 6027, 3390}},        // 3390.75 rows round to the picture's 3391
        {{1920, 1080}, {1366, 768}, {0, 0, 1919, 1078}},         // 1079.4 rows round down
        {{101, 100}, {100, 100}, {0, 0, 99, 99}},                // the odd column left over on the right
        {{3, 1000}, {1920, 1080}, {0, 499, 2, 500}},             // 1.69 rows round to 2
        {{1000, 1}, {1, 1000}, {499, 0, 499, 0}},                // never less than a pixel
        {{65535, 65535}, {65535, 1}, {0, 32767, 65534, 32767}},  // no overflow at the largest picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture::largestFrameOfShape(c.picture, c.target), c.expected)
            << c.picture.width << "x" << c.picture.height << " for " << c.target.width << "x" << c.target.height;
}

const testpictures::Layout& layout24()
{
    static auto layouts = testpictures::allLayouts();
    return layouts[7];
}

TEST(LargestFrame, APlacedFrameGrowsToItAndKeepsItsTarget)
{
    auto picture = makePicture(layout24(), 64, 40);
    const auto original = bytesOf(picture);
    FrameState frame;
    EXPECT_EQ(picture::frameTarget(frame), std::nullopt);
    EXPECT_TRUE(picture::SetLargestFrame(frame, picture).empty());  // no frame: nothing happens
    EXPECT_EQ(bytesOf(picture), original);

    picture::SetPresetArea(frame, picture, 32, 18);
    EXPECT_EQ(picture::SetLargestFrame(frame, picture).size(), 8u);  // the old outline's strips and the new one's
    EXPECT_EQ(frame.Selection, (FrameRect{0, 2, 63, 37}));
    ASSERT_TRUE(picture::frameTarget(frame));
    EXPECT_EQ(picture::frameTarget(frame)->width, 32);
    EXPECT_EQ(picture::frameTarget(frame)->height, 18);
    EXPECT_EQ(frame.AspectRect, (FrameRect{0, 0, 32, 18}));  // the right button keeps the target's shape
    picture::DrawFrame(frame, picture);                      // erasing the frame leaves no trace of either
    EXPECT_EQ(bytesOf(picture), original);
}

}  // namespace
