/*
 * Checks how pictures are copied between 4:3 and 5:4 heights: the height arithmetic for preset
 * sizes, growing by repeating whole source rows, shrinking by ANDing dropped rows into the rows
 * kept, frames larger than the picture filled with white, and refusal of copies left with no rows
 * or columns. Each source row of the test pictures is tagged with a value missing one bit. The
 * value of any copied pixel therefore shows which source rows were ANDed into it. sourceRowsOf
 * decodes those values and checks that every copied row is the same along its columns.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "TestPictures.h"
#include "picture/Error.h"
#include "picture/FrameGeometry.h"
#include "picture/StretchCopy.h"
#include "testsupport.h"

using picture::AspectConversion;
using picture::Bitmap;
using picture::FrameState;
using testpictures::allLayouts;
using testpictures::makePicture;
using testpictures::pixelAt;

namespace {

// Growing turns 30 rows into 32 and shrinking turns 32 into 30, as the heights in the first test
// show.
constexpr auto toFiveFour = AspectConversion::FourThreeToFiveFour;
constexpr auto toFourThree = AspectConversion::FiveFourToFourThree;

TEST(StretchCopy, HeightsOfEveryPresetBothWaysAndBack)
{
    struct Case {
        // Every step rounds down, so a round trip can lose a row: 600 shrinks to 562 (562.5
        // rounded down), and 562 grows back to 599 (599.47), not 600.
        int32_t height, toFiveFourHeight, toFourThreeHeight, backFromFiveFour, backFromFourThree;
    } cases[] = {
        // h, h*32/30, h*30/32, (h*32/30)*30/32, (h*30/32)*32/30
        {480, 512, 450, 480, 480},    {600, 640, 562, 600, 599},    {768, 819, 720, 767, 768},
        {864, 921, 810, 863, 864},    {1024, 1092, 960, 1023, 1024}, {960, 1024, 900, 960, 960},
        {819, 873, 767, 818, 818},    {1, 1, 0, 0, 0},               {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Streaming the starting height names the failing case, because all four checks run for
        // every row of the table.
        EXPECT_EQ(picture::convertedHeight(c.height, toFiveFour), c.toFiveFourHeight) << c.height;
        EXPECT_EQ(picture::convertedHeight(c.height, toFourThree), c.toFourThreeHeight) << c.height;
        EXPECT_EQ(picture::convertedHeight(c.toFiveFourHeight, toFourThree), c.backFromFiveFour) << c.height;
        EXPECT_EQ(picture::convertedHeight(c.toFourThreeHeight, toFiveFour), c.backFromFourThree) << c.height;
    }
}

// A 32-bit picture whose row y has every pixel equal to rowValue(y), all bits
// set but bit y, so that the value of an AND of rows tells which took part.
uint32_t rowValue(int32_t y)
{
    // The shift by y needs y below 32, so pictures tagged this way have at most 32 rows; the tests
    // use 30 and 32.
    return ~(1u << y);
}

Bitmap rowsPicture(int32_t width, int32_t height)
{
    // At 32 bits per pixel each pixel holds the whole tag, so nothing of it is lost to packing.
    Bitmap b(width, height, 32);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint32_t v = rowValue(y);
            // Copies the four bytes of the tag into column x, 4 bytes per pixel.
            std::memcpy(b.row(y) + 4 * x, &v, 4);
        }
    return b;
}

// Which source rows each copied row is the AND of, found from its value.
std::vector<std::vector<int32_t>> sourceRowsOf(const Bitmap& copy, int32_t sourceHeight)
{
    std::vector<std::vector<int32_t>> result;
    for (int32_t y = 0; y < copy.height(); ++y) {
        uint32_t v = pixelAt(copy, 0, y);
        std::vector<int32_t> rows;
        // Each cleared bit below sourceHeight names a source row that took part in this copied
        // row.
        for (int32_t s = 0; s < sourceHeight; ++s)
            if ((v & (1u << s)) == 0)
                rows.push_back(s);
        // Rebuilding the AND from the rows found rejects values that are not an AND of tags, such
        // as a bit cleared at or above sourceHeight. For example, rows 3 and 4 together must give
        // exactly ~((1 << 3) | (1 << 4)).
        uint32_t combined = ~0u;
        for (int32_t s : rows)
            combined &= rowValue(s);
        EXPECT_EQ(combined, v) << "row " << y << " is not an AND of source rows";
        // Every column must equal column 0, which shows that the copy changes rows and leaves
        // columns alone.
        for (int32_t x = 1; x < copy.width(); ++x)
            EXPECT_EQ(pixelAt(copy, x, y), v) << "row " << y << " differs along its columns";
        result.push_back(rows);
    }
    return result;
}

TEST(StretchCopy, GrowingRepeatsSourceRowsAndKeepsColumns)
{
    // At 30 * 32 / 30 the 30 rows become 32, and the width of 5 stays.
    Bitmap source = rowsPicture(5, 30);
    FrameState noFrame;
    Bitmap copy = picture::aspectCopy(source, noFrame, toFiveFour);
    ASSERT_EQ(copy.width(), 5);
    ASSERT_EQ(copy.height(), 32);
    auto rows = sourceRowsOf(copy, 30);
    std::vector<int> uses(30);
    int32_t previous = 0;
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 1u);  // a copy of one row, no blending
        // Source rows never go backwards, so the copy keeps their order.
        EXPECT_GE(r[0], previous);
        previous = r[0];
        ++uses[r[0]];
    }
    // Every source row appears at least once, and the 32 copied rows from 30 leave exactly 2 extra
    // uses.
    int repeated = 0;
    for (int u : uses) {
        EXPECT_GE(u, 1);
        repeated += u - 1;
    }
    EXPECT_EQ(repeated, 2);
}

TEST(StretchCopy, ShrinkingAndsTheDroppedRowsIntoTheRowKept)
{
    // At 32 * 30 / 32 the 32 rows become 30.
    Bitmap source = rowsPicture(5, 32);
    FrameState noFrame;
    Bitmap copy = picture::aspectCopy(source, noFrame, toFourThree);
    ASSERT_EQ(copy.height(), 30);
    auto rows = sourceRowsOf(copy, 32);
    int32_t next = 0;
    int combined = 0;
    for (const auto& r : rows) {
        // A copied row with no cleared bit would mean a source row was lost, or that a row was
        // made from nothing.
        ASSERT_FALSE(r.empty());
        for (int32_t s : r)
            EXPECT_EQ(s, next++);  // consecutive groups covering every source row once
        combined += int(r.size()) - 1;
    }
    // All 32 source rows are covered, and the 32 - 30 = 2 rows dropped were merged into rows that
    // were kept.
    EXPECT_EQ(next, 32);
    EXPECT_EQ(combined, 2);
}

TEST(StretchCopy, ShrinkingAndsPackedAndMaskedPixelsToo)
{
    for (const auto& layout : allLayouts()) {
        Bitmap source = makePicture(layout, 13, 32, 3);
        // The expected value of each column is the AND of its 32 raw pixel values, which covers
        // packed and palette layouts as well as 32-bit ones.
        Bitmap copy = picture::stretchRows(source, {0, 0, 13, 32}, 1);  // all 32 rows into one
        for (int32_t x = 0; x < 13; ++x) {
            uint32_t all = ~0u;
            for (int32_t y = 0; y < 32; ++y)
                all &= pixelAt(source, x, y);
            EXPECT_EQ(pixelAt(copy, x, 0), all) << layout.name << " column " << x;
        }
    }
}

TEST(StretchCopy, AFrameLargerThanThePictureStretchesThePictureAndLeavesWhiteAround)
{
    for (const auto& layout : allLayouts()) {
        Bitmap source = makePicture(layout, 80, 60, 5);
        FrameState frame;
        frame.HasSelection = true;
        frame.Selection = picture::presetPlacement({80, 60}, 102, 76);  // (-11, -8)-(90, 67)
        Bitmap copy = picture::aspectCopy(source, frame, toFiveFour);
        ASSERT_EQ(copy.width(), 102) << layout.name;
        // The width of 102 stays, and the height is 76 * 32 / 30 = 81.07, rounded down to 81.
        ASSERT_EQ(copy.height(), 81) << layout.name;
        EXPECT_EQ(copy.palette, layout.palette);
        for (int32_t y = 0; y < 81; ++y)
            for (int32_t x = 0; x < 102; ++x) {
                // The frame begins 11 columns left of the picture, so copied columns 11 to 90 show
                // source columns 0 to 79, and every other column is white.
                bool column = x >= 11 && x < 91;
                uint32_t v = pixelAt(copy, x, y);
                if (!column) {
                    ASSERT_EQ(v, layout.white) << layout.name << " " << x << "," << y;
                    continue;
                }
                // Growing: every row is one whole source row or white, never a blend.
                bool matched = v == layout.white;
                // The pixel is accepted if it equals the pixel in the same source column of any
                // source row.
                for (int32_t sy = 0; sy < 60 && !matched; ++sy)
                    matched = v == pixelAt(source, x - 11, sy);
                ASSERT_TRUE(matched) << layout.name << " " << x << "," << y;
            }
        // The picture's 60 rows become 63 or 64 of the copy's; the rest is white.
        int pictureRows = 0;
        // Counts the copied rows that show at least one non-white pixel within the picture's
        // columns.
        for (int32_t y = 0; y < 81; ++y) {
            bool white = true;
            for (int32_t x = 11; x < 91 && white; ++x)
                white = pixelAt(copy, x, y) == layout.white;
            pictureRows += !white;
        }
        // Growing 60 rows at 32 / 30 gives 64; the check accepts 63 to 65.
        EXPECT_GE(pictureRows, 63) << layout.name;
        EXPECT_LE(pictureRows, 65) << layout.name;
    }
}

// A one-row source shrunk to 4:3 would have no rows; a source without
// columns gives none either. Both are refused as an empty picture.
TEST(StretchCopy, ACopyWithNoRowsOrNoColumnsIsRefusedAsEmpty)
{
    // A copy is refused only if it throws the empty-picture kind with exactly the empty-picture
    // message.
    auto refused = [](const std::function<void()>& copy) {
        return testsupport::failsWith(copy, picture::ErrorKind::EmptyPicture, picture::messages::emptyPicture);
    };
    FrameState noFrame;
    FrameState oneRowFrame;
    oneRowFrame.HasSelection = true;
    oneRowFrame.Selection = {-3, 2, 9, 2};
    for (const auto& layout : allLayouts()) {
        SCOPED_TRACE(layout.name);
        Bitmap oneRow = makePicture(layout, 7, 1);
        Bitmap taller = makePicture(layout, 7, 6);
        // One row shrinks to 1 * 30 / 32 = 0 rows.
        EXPECT_TRUE(refused([&] { picture::aspectCopy(oneRow, noFrame, toFourThree); }));
        EXPECT_TRUE(refused([&] { picture::aspectCopy(taller, oneRowFrame, toFourThree); }));
        // Left and Right are both 3, which leaves an area with no columns.
        EXPECT_TRUE(refused([&] { picture::stretchRows(taller, {3, 0, 3, 6}, 6); }));
        // Growing a single row gives 1 * 32 / 30 = 1 row, so this copy is not refused.
        EXPECT_EQ(picture::aspectCopy(oneRow, noFrame, toFiveFour).height(), 1);
    }
}

}  // namespace
