#include <gtest/gtest.h>

#include <algorithm>

#include "TestPictures.h"
#include "picture/XorOutline.h"

using picture::FrameRect;
using testpictures::allLayouts;
using testpictures::bytesOf;
using testpictures::makePicture;
using testpictures::pixelAt;

namespace {

// How many of the four strokes of the frame's outline cover (x, y): a stroke
// along a row y0 from column a to column b covers columns min - 2 ... max + 1
// and rows y0 - 2 ... y0 + 1, an upright stroke likewise.
int strokesCovering(const FrameRect& f, int64_t x, int64_t y)
{
    auto along = [](int64_t v, int64_t a, int64_t b) { return v >= std::min(a, b) - 2 && v <= std::max(a, b) + 1; };
    auto across = [](int64_t v, int64_t c) { return v >= c - 2 && v <= c + 1; };
    return (along(x, f.Left, f.Right) && across(y, f.Top)) + (across(x, f.Right) && along(y, f.Top, f.Bottom)) +
           (along(x, f.Left, f.Right) && across(y, f.Bottom)) + (across(x, f.Left) && along(y, f.Top, f.Bottom));
}

bool insideAny(const picture::OutlineStrips& touched, int32_t x, int32_t y)
{
    return std::any_of(touched.strips.begin(), touched.strips.end(),
                       [&](const picture::Area& s) { return x >= s.Left && x < s.Right && y >= s.Top && y < s.Bottom; });
}

const FrameRect frames[] = {
    {5, 4, 30, 18},        // inside
    {-3, -2, 20, 10},      // overhanging the top-left corner
    {20, 15, 60, 40},      // overhanging the bottom-right corner
    {-10, -10, 50, 40},    // larger than the picture: every stroke outside
    {-20, 3, 0, 15},       // Right exactly 0
    {4, 9, 30, 9},         // one row high
    {12, 2, 12, 20},       // one column wide
    {1, 1, 2, 2},          // 2 x 2
    {30, 5, 20, 2},        // Right left of Left, Bottom above Top (a resize can leave these)
    {-100, -100, -50, -60} // wholly off the picture
};

TEST(XorOutline, PenIsYellowInEveryLayout)
{
    for (const auto& layout : allLayouts()) {
        auto picture = makePicture(layout, 4, 4);
        EXPECT_EQ(picture::yellowPenValue(picture), layout.yellow) << layout.name;
    }
}

TEST(XorOutline, EachPixelIsInvertedOncePerStrokeCoveringIt)
{
    for (const auto& layout : allLayouts()) {
        for (const FrameRect& frame : frames) {
            auto picture = makePicture(layout, 37, 23);
            auto before = makePicture(layout, 37, 23);
            auto touched = picture::drawOutline(picture, frame);
            int changed = 0;
            for (int32_t y = 0; y < 23; ++y)
                for (int32_t x = 0; x < 37; ++x) {
                    uint32_t pen = strokesCovering(frame, x, y) % 2 ? layout.yellow : 0;
                    ASSERT_EQ(pixelAt(picture, x, y), pixelAt(before, x, y) ^ pen)
                        << layout.name << " frame " << testing::PrintToString(frame) << " at " << x << "," << y;
                    if (pixelAt(picture, x, y) != pixelAt(before, x, y)) {
                        ++changed;
                        EXPECT_TRUE(insideAny(touched, x, y)) << layout.name << " " << x << "," << y;
                    }
                }
            if (frame == FrameRect{5, 4, 30, 18} && layout.yellow != 0) {
                EXPECT_GT(changed, 100) << layout.name;
            }
        }
    }
}

TEST(XorOutline, DrawnTwiceLeavesEveryByteAsItWas)
{
    for (const auto& layout : allLayouts()) {
        for (const FrameRect& frame : frames) {
            auto picture = makePicture(layout, 37, 23);
            auto original = bytesOf(picture);
            picture::drawOutline(picture, frame);
            if (frame == FrameRect{5, 4, 30, 18} && layout.yellow != 0) {
                EXPECT_NE(bytesOf(picture), original) << layout.name;
            }
            picture::drawOutline(picture, frame);
            EXPECT_EQ(bytesOf(picture), original) << layout.name << " " << testing::PrintToString(frame);
        }
    }
}

TEST(XorOutline, On24BitsRedAndGreenAreInvertedAndBlueStays)
{
    auto picture = makePicture(allLayouts()[7], 40, 30);
    ASSERT_EQ(picture.bitsPerPixel(), 24);
    uint32_t before = pixelAt(picture, 10, 15);
    picture::drawOutline(picture, {10, 5, 30, 25});  // (10, 15) lies on the left stroke
    EXPECT_EQ(pixelAt(picture, 10, 15), before ^ 0xFFFF00);
}

TEST(XorOutline, StripsAreClippedToThePicture)
{
    auto picture = makePicture(allLayouts()[7], 37, 23);
    auto touched = picture::drawOutline(picture, {-3, -2, 20, 10});
    EXPECT_EQ(touched.strips[0], (picture::Area{0, 0, 0, 0}));    // the top stroke, rows -4..-1: nothing left
    EXPECT_EQ(touched.strips[1], (picture::Area{18, 0, 22, 12})); // right side
    EXPECT_EQ(touched.strips[2], (picture::Area{0, 8, 22, 12}));  // bottom
    EXPECT_EQ(touched.strips[3], (picture::Area{0, 0, 0, 0}));    // left side, columns -5..-2
}

}  // namespace
