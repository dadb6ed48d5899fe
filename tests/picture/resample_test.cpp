// The resampler against ImageMagick's Lanczos resize as an independent
// reference, and on small pictures whose right result is known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "PictureDistance.h"
#include "TestPictures.h"
#include "jpeg_oracle.h"
#include "picture/DisplayFormat.h"
#include "picture/FramedCopy.h"
#include "picture/PictureFiles.h"
#include "picture/Resample.h"
#include "picture/RowSums.h"
#include "testsupport.h"

using oracle::commandOutput;
using oracle::parsePnm;
using oracle::ppmOf;
using oracle::shellQuoted;
using picture::Area;
using picture::Bitmap;
using picture::FramePreset;
using testsupport::psnr;

namespace {

// Round-trips the picture through PPM text so that it can be compared with ImageMagick's output by
// the same PSNR measure.
oracle::Pnm pnmOf(const Bitmap& picture)
{
    return parsePnm(ppmOf(picture));
}

// ImageMagick's orthogonal Lanczos-3 resize of a region of djpeg's decode.
// `region` is ImageMagick's geometry operations cutting the region out.
oracle::Pnm magickLanczos(const std::string& jpeg, const std::string& region, FramePreset size)
{
    // The trailing "!" makes ImageMagick fill exactly the given size instead of keeping the
    // region's aspect ratio, as the resampler does.
    return parsePnm(commandOutput("djpeg -pnm " + shellQuoted(jpeg) + " | convert ppm:- " + region +
                                  " -filter Lanczos -resize " + std::to_string(size.width) + "x" +
                                  std::to_string(size.height) + "! -depth 8 ppm:-"));
}

// Each case pairs an area with the ImageMagick geometry that cuts the same pixels. The area's
// corners are left, top, right and bottom, the far ones exclusive: {1014, 570, 5014, 2820} is 4000
// by 2250 from (1014, 570), hence "-crop 4000x2250+1014+570". The overhanging area {-300, -200,
// 1300, 700} is 1600 by 900 with its origin 300 left of and 200 above the picture, which "-extent
// 1600x900-300-200" reproduces on white.
TEST(Resample, PhotoRegionsAgreeWithImageMagicksLanczos)
{
    const std::string kleiber = oracle::testFile("photos/kleiber.jpg");  // 6028 x 3391
    const std::string glow = oracle::testFile("photos/eveningglow.jpg");  // 2560 x 1600
    const Bitmap large = picture::openPictureFile(kleiber);
    const Bitmap small = picture::openPictureFile(glow);
    struct Case {
        const char* name;
        // References to the decoded pictures and their paths, so each photo is opened once for all
        // of its cases.
        const Bitmap& picture;
        const std::string& file;
        Area area;
        FramePreset size;
        std::string region;
    } cases[] = {
        {"shrunk about six times", large, kleiber, {1014, 570, 5014, 2820}, {640, 360},
         "-crop 4000x2250+1014+570 +repage"},
        {"shrunk unevenly", large, kleiber, {0, 0, 6028, 3391}, {1920, 1200}, ""},
        {"enlarged", small, glow, {1200, 700, 1360, 790}, {1280, 720}, "-crop 160x90+1200+700 +repage"},
        // A frame overhanging the picture's top left corner: white there.
        {"overhanging", small, glow, {-300, -200, 1300, 700}, {400, 225},
         "-background white -extent 1600x900-300-200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 46 dB is the least agreement accepted. Rounding and edge handling may differ slightly
        // between the two resizers, so the bytes are not expected to match exactly.
        const double ratio = psnr(magickLanczos(c.file, c.region, c.size), pnmOf(resampled(c.picture, c.area, c.size)));
        EXPECT_GE(ratio, 46.0);
        std::printf("%s: %.2f dB\n", c.name, ratio);
    }
}

// A picture whose pixels are a fixed function of their place.
Bitmap patterned(int32_t width, int32_t height)
{
    // Each channel is a different function of x and y, so a shift, transpose or channel swap in
    // the resampler changes the result.
    Bitmap picture(width, height, 24);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.row(y) + 3 * x;
            p[0] = uint8_t(x * 7 + y * 3);
            p[1] = uint8_t((x ^ y) * 5);
            p[2] = uint8_t(x * y);
        }
    return picture;
}

// The region of a picture resamples exactly as a copy of that region does,
// wherever it lies on the picture, and at any size.
TEST(Resample, ARegionIsResampledAsItsCopy)
{
    const Bitmap picture = patterned(97, 61);
    // Frames inside the picture, overhanging the top left corner, overhanging the bottom right,
    // larger than the picture on every side, wholly to the right of the 97-pixel-wide picture, and
    // a single corner pixel.
    const picture::FrameRect frames[] = {
        {10, 5, 70, 40}, {-20, -10, 50, 30}, {60, 40, 130, 90}, {-5, -5, 101, 65}, {200, 0, 240, 20}, {0, 0, 0, 0}};
    const FramePreset sizes[] = {{13, 7}, {61, 36}, {200, 150}, {1, 1}};
    for (const auto& frame : frames)
        for (FramePreset size : sizes) {
            SCOPED_TRACE(::testing::PrintToString(frame) + " to " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            // The copy carries whatever background the frame covers outside the picture, so both
            // paths see the same pixels.
            const Bitmap copy = picture::framedCopy(picture, frame);
            EXPECT_EQ(ppmOf(resampled(picture, picture::enclosedArea(frame), size)),
                      ppmOf(resampled(copy, {0, 0, copy.width(), copy.height()}, size)));
        }
}

// The weights of every output pixel add up to one: a picture of one colour
// stays exactly that colour, however much it is shrunk or enlarged.
TEST(Resample, OneColourStaysThatColour)
{
    // 301 by 203 is an odd size, so neither a 1 by 1 nor a 1900 by 1300 output divides it evenly.
    // Any weight set that does not sum to one shows up as a changed byte.
    Bitmap picture(301, 203, 24);
    for (int32_t y = 0; y < picture.height(); ++y)
        for (int32_t x = 0; x < picture.width(); ++x)
            std::memcpy(picture.row(y) + 3 * x, "\x12\x9a\xfe", 3);
    for (FramePreset size : {FramePreset{1, 1}, FramePreset{3, 200}, FramePreset{47, 29}, FramePreset{1900, 1300}}) {
        const Bitmap result = resampled(picture, {0, 0, 301, 203}, size);
        Bitmap expected(size.width, size.height, 24);
        for (int32_t y = 0; y < expected.height(); ++y)
            for (int32_t x = 0; x < expected.width(); ++x)
                std::memcpy(expected.row(y) + 3 * x, "\x12\x9a\xfe", 3);
        // Compared as PPM text, the exact bytes must match, with no tolerance.
        EXPECT_EQ(ppmOf(result), ppmOf(expected)) << size.width << "x" << size.height;
    }
}

// Shrinking stripes finer than the new pixels gives their average, not a
// pattern that was never there.
TEST(Resample, FineStripesShrinkToTheirAverage)
{
    // (x + y) & 1 makes a checkerboard: every pixel differs from each neighbour in both
    // directions, the finest pattern possible.
    Bitmap stripes(1000, 700, 24);
    for (int32_t y = 0; y < stripes.height(); ++y)
        for (int32_t x = 0; x < stripes.width(); ++x)
            std::memset(stripes.row(y) + 3 * x, ((x + y) & 1) ? 255 : 0, 3);
    // 137 by 96 is about a seventh of each side. Each output pixel covers many black and white
    // pixels, whose mean is 127.5; the tolerance of 2 allows rounding and the Lanczos lobes.
    const Bitmap result = resampled(stripes, {0, 0, 1000, 700}, {137, 96});
    for (int32_t y = 0; y < result.height(); ++y)
        for (int32_t x = 0; x < result.width() * 3; ++x)
            ASSERT_NEAR(result.row(y)[x], 127.5, 2.0) << "at " << x / 3 << ", " << y;
}

TEST(Resample, PicturesOfEveryLayoutAreResampledAsTheirColours)
{
    for (const auto& layout : testpictures::allLayouts()) {
        SCOPED_TRACE(layout.name);
        // The selection {-4, 3, 30, 25} overhangs the left edge. resampledCopy must equal
        // converting that region to the display format first and resampling it after.
        const Bitmap picture = testpictures::makePicture(layout, 40, 30);
        picture::FrameState frame;
        frame.Selection = {-4, 3, 30, 25};
        frame.HasSelection = true;
        const Bitmap display = picture::toDisplayFormat(picture::regionCopy(picture, frame));
        const Bitmap result = resampledCopy(picture, frame, {20, 17});
        // The result is 24 bits per pixel even for palette and gray layouts.
        EXPECT_EQ(result.bitsPerPixel(), 24);
        EXPECT_EQ(ppmOf(result), ppmOf(resampled(display, {0, 0, display.width(), display.height()}, {20, 17})));
        // Without a selection the whole picture is resampled, here to 9 by 50, shrinking one side
        // and enlarging the other.
        frame.HasSelection = false;
        const Bitmap whole = picture::toDisplayFormat(picture);
        EXPECT_EQ(ppmOf(resampledCopy(picture, frame, {9, 50})), ppmOf(resampled(whole, {0, 0, 40, 30}, {9, 50})));
    }
}

// The vector instructions give exactly the sums of the plain loop, so that
// a picture resamples to the same bytes on every processor.
TEST(Resample, RowSumsAreTheSameWithAndWithoutVectorInstructions)
{
    std::mt19937 random(7);
    std::vector<std::vector<uint8_t>> rows(40, std::vector<uint8_t>(1000));
    for (auto& row : rows)
        for (uint8_t& byte : row)
            byte = uint8_t(random());
    std::vector<const uint8_t*> pointers;
    for (const auto& row : rows)
        pointers.push_back(row.data());
    // Negative weights are included because Lanczos lobes give them. The sums are compared with
    // memcmp, so even a last-bit difference from a changed order of additions fails.
    std::uniform_real_distribution<float> weight(-0.3f, 0.9f);
    for (int32_t count : {1, 2, 7, 17, 40})
        for (size_t n : {size_t(1), size_t(31), size_t(32), size_t(33), size_t(999), size_t(1000)}) {
            std::vector<float> weights(static_cast<size_t>(count));
            for (float& w : weights)
                w = weight(random);
            std::vector<float> fast(n), plain(n);
            picture::sumRows(pointers.data(), weights.data(), count, n, fast.data());
            picture::sumRowsPlainly(pointers.data(), weights.data(), count, n, plain.data());
            ASSERT_EQ(std::memcmp(fast.data(), plain.data(), n * sizeof(float)), 0) << count << " rows, " << n;
        }
}

// Every case throws before any work is done, with the kind and the message the test expects.
TEST(Resample, NoPixelsOrTooManyAreRefused)
{
    const Bitmap picture = patterned(20, 10);
    using picture::ErrorKind;
    using testsupport::failsWith;
    const auto empty = picture::messages::emptyPicture;
    const auto invalid = picture::messages::invalidBitmap;
    struct Case {
        Area area;
        FramePreset size;
        ErrorKind kind;
        std::string_view message;
    } cases[] = {
        {{5, 5, 5, 9}, {10, 10}, ErrorKind::EmptyPicture, empty},
        {{5, 5, 9, 2}, {10, 10}, ErrorKind::EmptyPicture, empty},
        {{0, 0, 20, 10}, {0, 10}, ErrorKind::EmptyPicture, empty},
        {{0, 0, 20, 10}, {10, -1}, ErrorKind::EmptyPicture, empty},
        {{0, 0, 65536, 10}, {10, 10}, ErrorKind::InvalidGraphic, invalid},
        {{-2000000000, 0, 2000000000, 10}, {10, 10}, ErrorKind::InvalidGraphic, invalid},
        {{0, 0, 20, 10}, {65536, 1}, ErrorKind::InvalidGraphic, invalid},
        {{0, 0, 20, 10}, {20000, 20000}, ErrorKind::InvalidGraphic, invalid},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(failsWith([&] { resampled(picture, c.area, c.size); }, c.kind, c.message))
            << ::testing::PrintToString(c.area) << " to " << c.size.width << "x" << c.size.height;
}

}  // namespace
