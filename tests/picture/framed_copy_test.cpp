#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "TestPictures.h"
#include "picture/Error.h"
#include "picture/FrameDrawing.h"
#include "picture/FrameGeometry.h"
#include "picture/FramedCopy.h"
#include "picture/PixelBuffer.h"
#include "picture/StretchCopy.h"

using picture::aspectCopy;
using picture::Bitmap;
using picture::FrameState;
using picture::FrameRect;
using testpictures::allLayouts;
using testpictures::bytesOf;
using testpictures::makePicture;
using testpictures::pixelAt;

namespace {

// Every pixel of the copy is the source pixel under it, or white where the
// frame reaches past the picture.
void expectRegion(const Bitmap& copy, const Bitmap& source, const FrameRect& frame, uint32_t white, const std::string& what)
{
    ASSERT_EQ(copy.width(), frame.Right - frame.Left + 1) << what;
    ASSERT_EQ(copy.height(), frame.Bottom - frame.Top + 1) << what;
    for (int32_t y = 0; y < copy.height(); ++y)
        for (int32_t x = 0; x < copy.width(); ++x) {
            int32_t sx = frame.Left + x, sy = frame.Top + y;
            bool inside = sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height();
            ASSERT_EQ(pixelAt(copy, x, y), inside ? pixelAt(source, sx, sy) : white)
                << what << " at " << x << "," << y;
        }
}

TEST(FramedCopy, ALargerFrameHoldsThePictureCentredInWhite)
{
    for (const auto& layout : allLayouts()) {
        auto source = makePicture(layout, 800, 600);
        FrameRect frame = picture::presetPlacement(picture::sizeOf(source), 1024, 768);
        ASSERT_EQ(frame, (FrameRect{-112, -84, 911, 683}));
        Bitmap copy = picture::framedCopy(source, frame);
        expectRegion(copy, source, frame, layout.white, layout.name);
        EXPECT_EQ(pixelAt(copy, 112, 84), pixelAt(source, 0, 0)) << layout.name;
        EXPECT_EQ(pixelAt(copy, 911, 683), pixelAt(source, 799, 599)) << layout.name;
        EXPECT_EQ(copy.bitsPerPixel(), layout.bits);
        EXPECT_EQ(copy.palette, layout.palette) << layout.name;
        EXPECT_EQ(copy.masks, layout.masks) << layout.name;
    }
}

TEST(FramedCopy, RegionsInsideAndAcrossTheEdgesCopyOneToOne)
{
    const FrameRect frames[] = {
        {10, 20, 109, 69},  // 100 x 50 from columns 10..109, rows 20..69
        {3, 5, 4, 5},       // 2 x 1
        {-7, 30, 13, 40},   // across the left edge, odd offsets for packed pixels
        {150, -3, 170, 2},  // across the right and top edges
        {-50, -50, -10, -10},  // wholly outside: all white
    };
    for (const auto& layout : allLayouts())
        for (const FrameRect& frame : frames) {
            auto source = makePicture(layout, 161, 77, 7);
            expectRegion(picture::framedCopy(source, frame), source, frame, layout.white,
                         layout.name + " " + testing::PrintToString(frame));
        }
}

TEST(FramedCopy, WithoutAFrameTheWholePictureIsCopied)
{
    auto layout = allLayouts()[3];
    auto source = makePicture(layout, 33, 17);
    source.xPelsPerMeter = 2835;
    FrameState frame;
    Bitmap copy = picture::regionCopy(source, frame);
    EXPECT_EQ(bytesOf(copy), bytesOf(source));
    EXPECT_EQ(copy.palette, source.palette);
    EXPECT_EQ(copy.xPelsPerMeter, 2835);
}

TEST(FramedCopy, TheCopyHoldsNoFramePixelsAndThePictureKeepsItsFrame)
{
    auto source = makePicture(allLayouts()[7], 120, 90);
    auto clean = bytesOf(source);
    FrameState frame;
    picture::SetPresetArea(frame, source, 64, 48);
    auto withFrame = bytesOf(source);
    Bitmap copy = [&] {
        picture::FrameErased erased(frame, source);
        return picture::regionCopy(source, frame);
    }();
    EXPECT_EQ(bytesOf(source), withFrame);
    picture::DrawFrame(frame, source);
    ASSERT_EQ(bytesOf(source), clean);
    expectRegion(copy, source, frame.Selection, 0xFFFFFF, "24-bit");
}

TEST(FramedCopy, AFrameTurnedInsideOutByAResizeIsRefused)
{
    auto source = makePicture(allLayouts()[7], 100, 80);
    try {
        picture::framedCopy(source, {90, -10, 79, -30});
        FAIL() << "expected an error";
    } catch (const picture::Error& e) {
        EXPECT_EQ(e.kind(), picture::ErrorKind::InvalidGraphic);
    }
}

// Clears the bits past the last pixel of each row, which a BMP file carries
// as they are.
void clearRowEnds(Bitmap& b)
{
    size_t usedBits = size_t(b.width()) * b.bitsPerPixel();
    for (int32_t y = 0; y < b.height(); ++y)
        for (size_t bit = usedBits; bit < b.stride() * 8; ++bit)
            b.row(y)[bit / 8] &= uint8_t(~(0x80u >> bit % 8));
}

bool rowEndsAreZero(const Bitmap& b)
{
    Bitmap cleared = b.clone();
    clearRowEnds(cleared);
    return bytesOf(cleared) == bytesOf(b);
}

// Copies take memory another picture released, without clearing it first:
// every byte of the copy must still come out the same whatever that picture
// held, and the row ends zero. The pictures are large enough (over 2 MiB) for
// their memory to be kept for reuse.
TEST(FramedCopy, CopiesIntoReleasedMemoryHoldNoneOfItsOldBytes)
{
    using Copy = std::function<Bitmap(const Bitmap&)>;
    const std::pair<const char*, Copy> copies[] = {
        {"framed, overhanging every edge",
         [](const Bitmap& s) { return picture::framedCopy(s, {-2, -5, s.width() + 1, s.height() + 4}); }},
        {"whole picture", [](const Bitmap& s) { return picture::regionCopy(s, FrameState{}); }},
        {"to 5:4",
         [](const Bitmap& s) { return aspectCopy(s, FrameState{}, picture::AspectConversion::FourThreeToFiveFour); }},
        {"to 4:3",
         [](const Bitmap& s) { return aspectCopy(s, FrameState{}, picture::AspectConversion::FiveFourToFourThree); }},
    };
    for (const auto& layout : allLayouts()) {
        // Rows of 8001 bits of pixels: a part pixel byte then padding, and
        // 2 bytes of padding, with rows stored bottom first and top first.
        if (layout.name != "4-bit" && layout.name != "16-bit 5-5-5" && layout.name != "24-bit top-down")
            continue;
        auto source = makePicture(layout, 8000 / layout.bits + 1, 2400);
        clearRowEnds(source);
        for (const auto& [name, copy] : copies) {
            SCOPED_TRACE(layout.name + ", " + name);
            auto copyOverOldBytes = [&](uint8_t old) {
                uintptr_t released = 0;
                {
                    Bitmap previous = copy(source);
                    std::memset(previous.storedRows(), old, previous.pixelBytes());
                    released = reinterpret_cast<uintptr_t>(previous.storedRows());
                }
                Bitmap result = copy(source);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(result.storedRows()), released) << "memory not reused";
                return result;
            };
            Bitmap overZeros = copyOverOldBytes(0x00);
            Bitmap overOnes = copyOverOldBytes(0xFF);
            EXPECT_TRUE(bytesOf(overZeros) == bytesOf(overOnes));
            EXPECT_TRUE(rowEndsAreZero(overOnes));
        }
    }
}

}  // namespace
