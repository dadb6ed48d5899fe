// The first, reduced picture of a large photo, against the whole picture
// the same file opens to, reduced here by averaging blocks of its pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "jpeg_oracle.h"
#include "picture/PictureFiles.h"
#include "picture/PicturePreview.h"
#include "picture/ReadControl.h"
#include "testsupport.h"

using oracle::commandOutput;
using oracle::shellQuoted;
using picture::PicturePreview;
using testsupport::coloursOf;
using testsupport::RgbaImage;

namespace {

TEST(PicturePreview, TheReductionIsTheStrongestThatStillCoversThreeQuartersOfTheScreen)
{
    struct Case {
        int64_t width, height;
        int32_t screen;
        int reduction;
    };
    const Case cases[] = {
        {12056, 6782, 1920, 8},  // a quarter of the whole would be needlessly large
        {6028, 3391, 1920, 4},   // an eighth would be well short of the screen
        {3391, 6028, 1920, 4},   // portrait: the longer side counts
        {4032, 3024, 1920, 0},   // even a quarter falls short: no preview
        {11520, 100, 1920, 8},   // an eighth exactly three quarters of the screen
        {11513, 100, 1920, 8},   // rounded up, as libjpeg rounds the reduced side
        {11512, 100, 1920, 4},
        {5760, 100, 1920, 4},
        {5757, 100, 1920, 4},
        {5756, 100, 1920, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture::previewReduction(c.width, c.height, c.screen), c.reduction)
            << c.width << " x " << c.height << " on " << c.screen;
    }
}

// The mean difference, per channel of every pixel, between the preview and
// the whole picture reduced to the preview's size by averaging the block
// of pixels each preview pixel stands for.
double meanDifferenceFromReduced(const RgbaImage& whole, const RgbaImage& preview)
{
    double sum = 0;
    for (int y = 0; y < preview.height; ++y) {
        const int y0 = y * whole.height / preview.height;
        const int y1 = std::max(y0 + 1, (y + 1) * whole.height / preview.height);
        for (int x = 0; x < preview.width; ++x) {
            const int x0 = x * whole.width / preview.width;
            const int x1 = std::max(x0 + 1, (x + 1) * whole.width / preview.width);
            for (int c = 0; c < 3; ++c) {
                double block = 0;
                for (int wy = y0; wy < y1; ++wy)
                    for (int wx = x0; wx < x1; ++wx)
                        block += whole.rgba[(size_t(wy) * whole.width + wx) * 4 + c];
                block /= double((y1 - y0) * (x1 - x0));
                sum += std::abs(block - preview.rgba[(size_t(y) * preview.width + x) * 4 + c]);
            }
        }
    }
    return sum / (double(preview.width) * preview.height * 3);
}

std::optional<PicturePreview> previewOf(const std::string& path, int32_t screen)
{
    picture::ReadControl control;
    return picture::previewOfPictureFile(path, screen, control);
}

// The preview stands for the whole picture the file opens to: its size, and
// its pixels reduced.
void expectPreviewOfWhole(const std::string& path, int32_t screen, int reduction, double tolerance)
{
    const picture::Bitmap whole = picture::openPictureFile(path);
    const std::optional<PicturePreview> preview = previewOf(path, screen);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->fullWidth, whole.width());
    EXPECT_EQ(preview->fullHeight, whole.height());
    if (reduction != 0) {
        EXPECT_EQ(preview->picture.width(), (whole.width() + reduction - 1) / reduction);
        EXPECT_EQ(preview->picture.height(), (whole.height() + reduction - 1) / reduction);
    }
    EXPECT_LT(meanDifferenceFromReduced(coloursOf(whole), coloursOf(preview->picture)), tolerance);
}

// An APP1 block stating orientation 6 (turned a quarter clockwise): "Exif",
// a little-endian TIFF header, one IFD entry.
const std::string exifTurnedClockwise("\xFF\xE1\x00\x22"
                                      "Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0",
                                      36);

TEST(PicturePreview, AJpegIsDecodedReducedTurnedAndColourManagedAsTheWholePicture)
{
    testsupport::TemporaryFolder folder;
    // Adobe RGB's profile on the photo's sRGB levels: shown unconverted, its
    // colours would be far duller than the whole picture's.
    const std::string profiled = folder.file("profiled.jpg");
    commandOutput("convert " + shellQuoted(testsupport::testDataPath("photos/eveningglow.jpg")) +
                  " -profile /usr/share/color/icc/compatibleWithAdobeRGB1998.icc -quality 92 " + shellQuoted(profiled));
    std::vector<uint8_t> bytes = oracle::readBytes(profiled);
    bytes.insert(bytes.begin() + 2, exifTurnedClockwise.begin(), exifTurnedClockwise.end());
    const std::string turned = folder.file("turned.jpg");
    oracle::writeBytes(turned, bytes);

    struct Case {
        std::string path;
        int32_t screen;
        int reduction;
    };
    const Case cases[] = {
        {testsupport::testDataPath("photos/kleiber.jpg"), 1920, 4},
        {testsupport::testDataPath("photos/kleiber.jpg"), 1000, 8},
        {testsupport::testDataPath("photos/grey.jpg"), 600, 4},  // 236 dithered gray levels
        {turned, 600, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " on " + std::to_string(c.screen));
        expectPreviewOfWhole(c.path, c.screen, c.reduction, 2.0);
    }
    EXPECT_FALSE(previewOf(testsupport::testDataPath("photos/storm.jpg"), 1920));  // whole in a moment
}

TEST(PicturePreview, AnInterlacedPngGivesEveryFourthOrEighthPixelFromItsFirstPassesAlone)
{
    testsupport::TemporaryFolder folder;
    const std::string source = folder.file("source.png");
    commandOutput("convert -size 1001x702 xc: +noise Random -depth 8 " + shellQuoted(source));
    struct Case {
        std::string kind;  // what ImageMagick writes
        int32_t screen;
        int reduction;
    };
    const Case cases[] = {
        {"PNG24", 320, 4}, {"PNG24", 160, 8}, {"PNG32", 320, 4}, {"PNG8", 320, 4}, {"PNG48", 320, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " on " + std::to_string(c.screen));
        const std::string path = folder.file(c.kind + ".png");
        // PNG32: a gradient of alpha over the noise.
        const std::string alpha = c.kind == "PNG32" ? " -channel A -fx j/h +channel" : "";
        commandOutput("convert " + shellQuoted(source) + alpha + " -interlace PNG " + c.kind + ":" + shellQuoted(path));
        picture::ReadControl control;
        const std::optional<PicturePreview> preview = picture::previewOfPictureFile(path, c.screen, control);
        ASSERT_TRUE(preview);
        // Little more than the passes it takes.
        EXPECT_LT(control.progress(), 2.0 / (c.reduction * c.reduction));
        const RgbaImage whole = coloursOf(picture::openPictureFile(path));
        const RgbaImage reduced = coloursOf(preview->picture);
        EXPECT_EQ(preview->fullWidth, whole.width);
        EXPECT_EQ(preview->fullHeight, whole.height);
        ASSERT_EQ(reduced.width, (whole.width + c.reduction - 1) / c.reduction);
        ASSERT_EQ(reduced.height, (whole.height + c.reduction - 1) / c.reduction);
        int differing = 0;
        for (int y = 0; y < reduced.height; ++y)
            for (int x = 0; x < reduced.width; ++x)
                for (int i = 0; i < 3; ++i)
                    differing += reduced.at(x, y)[i] != whole.at(x * c.reduction, y * c.reduction)[i];
        EXPECT_EQ(differing, 0);
    }
    commandOutput("convert " + shellQuoted(source) + " -interlace none " + shellQuoted(folder.file("plain.png")));
    EXPECT_FALSE(previewOf(folder.file("plain.png"), 320));
}

TEST(PicturePreview, AHeicGivesTheThumbnailItStores)
{
    testsupport::TemporaryFolder folder;
    // Smooth, so that the thumbnail libheif reduces by picking pixels and
    // the average of blocks are near.
    const std::string source = folder.file("source.png");
    commandOutput("convert " + shellQuoted(testsupport::testDataPath("photos/eveningglow.jpg")) +
                  " -resize 25% -blur 0x3 " + shellQuoted(source));
    const std::string withThumbnail = folder.file("thumbnail.heic");
    commandOutput("heif-enc -q 90 -t 160 " + shellQuoted(source) + " -o " + shellQuoted(withThumbnail) + " >/dev/null");
    expectPreviewOfWhole(withThumbnail, 1920, 0, 8.0);
    EXPECT_EQ(previewOf(withThumbnail, 1920)->picture.width(), 160);

    const std::string without = folder.file("plain.heic");
    commandOutput("heif-enc -q 90 " + shellQuoted(source) + " -o " + shellQuoted(without) + " >/dev/null");
    EXPECT_FALSE(previewOf(without, 1920));
}

// The whole read reports what is wrong with a file; a cancelled one has no preview.
TEST(PicturePreview, ABrokenFileOrACancelledReadGivesNone)
{
    testsupport::TemporaryFolder folder;
    const std::string cut = folder.file("cut.jpg");
    std::vector<uint8_t> bytes = oracle::readBytes(testsupport::testDataPath("photos/kleiber.jpg"));
    bytes.resize(100);
    oracle::writeBytes(cut, bytes);
    EXPECT_FALSE(previewOf(cut, 1920));
    EXPECT_FALSE(previewOf(folder.file("missing.jpg"), 1920));

    picture::ReadControl control;
    control.cancel();
    EXPECT_FALSE(picture::previewOfPictureFile(testsupport::testDataPath("photos/kleiber.jpg"), 1920, control));
}

}  // namespace
