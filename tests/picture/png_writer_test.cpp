// PNG files written from pictures of every layout read back the same, by
// the core's reader and by ImageMagick.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "TestPictures.h"
#include "jpeg_oracle.h"
#include "picture/DecodedPicture.h"
#include "picture/PngReader.h"
#include "picture/PngWriter.h"
#include "testsupport.h"

using testsupport::coloursOf;
using testsupport::readWithImageMagick;
using testsupport::sameColours;

namespace {

// The colour type byte of the header chunk.
int colourTypeOf(const std::vector<uint8_t>& png)
{
    return png.size() > 25 ? png[25] : -1;
}

TEST(PngWriter, EveryLayoutReadsBackWithTheSameColours)
{
    for (const auto& layout : testpictures::allLayouts()) {
        SCOPED_TRACE(layout.name);
        picture::Bitmap original = testpictures::makePicture(layout, 13, 7);
        std::vector<uint8_t> png = picture::encodePng(original);
        picture::Bitmap back = picture::decodePng(png);
        EXPECT_TRUE(sameColours(coloursOf(original), coloursOf(back)));
        EXPECT_TRUE(sameColours(coloursOf(original), readWithImageMagick(png, "png")));
        // Saying its colours are sRGB's, in an sRGB chunk.
        const std::string_view sRgbChunk("sRGB");
        EXPECT_NE(std::search(png.begin(), png.end(), sRgbChunk.begin(), sRgbChunk.end()), png.end());
        if (layout.bits <= 8) {
            // The pixels and the palette themselves, not only what they show.
            EXPECT_EQ(back.bitsPerPixel(), layout.bits);
            EXPECT_EQ(back.palette, original.palette);
            for (int32_t y = 0; y < original.height(); ++y)
                for (int32_t x = 0; x < original.width(); ++x)
                    ASSERT_EQ(testpictures::pixelAt(back, x, y), testpictures::pixelAt(original, x, y));
        } else {
            EXPECT_EQ(back.bitsPerPixel(), 24);
        }
    }
}

picture::Bitmap eightBitPicture(std::vector<picture::PaletteEntry> palette)
{
    picture::Bitmap picture(12, 4, 8);
    for (int32_t y = 0; y < picture.height(); ++y)
        for (int32_t x = 0; x < picture.width(); ++x)
            picture.row(y)[x] = uint8_t(x * 20 + y);
    picture.palette = std::move(palette);
    return picture;
}

TEST(PngWriter, GrayLevelsAsAGrayFileOtherPalettesAsPaletteFiles)
{
    picture::Bitmap gray = eightBitPicture(picture::grayLevels());
    std::vector<uint8_t> png = picture::encodePng(gray);
    EXPECT_EQ(colourTypeOf(png), 0);
    picture::Bitmap back = picture::decodePng(png);
    EXPECT_TRUE(picture::isGrayLevels(back.palette));
    EXPECT_EQ(testpictures::bytesOf(back), testpictures::bytesOf(gray));

    auto almostGray = picture::grayLevels();
    almostGray[7].red = 8;
    EXPECT_EQ(colourTypeOf(picture::encodePng(eightBitPicture(almostGray))), 3);
}

// Indices past the end of a short palette show black: the file's palette
// covers them with black entries, so other programs show the same.
TEST(PngWriter, PaletteCoversEveryIndexThePixelsUse)
{
    picture::Bitmap picture(5, 2, 8);
    picture.palette = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    picture.row(1)[4] = 6;
    picture::Bitmap back = picture::decodePng(picture::encodePng(picture));
    ASSERT_EQ(back.palette.size(), 7u);
    EXPECT_EQ(back.palette[1], picture.palette[1]);
    EXPECT_EQ(back.palette[6], picture::PaletteEntry{});
    EXPECT_TRUE(sameColours(coloursOf(picture), coloursOf(back)));
}

TEST(PngWriter, APictureWithoutPixelsMakesNoFile)
{
    EXPECT_TRUE(testsupport::failsWith([] { picture::encodePng(picture::Bitmap()); }, picture::ErrorKind::EmptyPicture,
                                       picture::messages::emptyPicture));
}

}  // namespace
