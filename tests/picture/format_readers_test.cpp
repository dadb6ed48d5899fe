// The PNG, WebP, TIFF, GIF and HEIF readers against independent decoders,
// on files made by the Debian tools that write each format
// (tests/formats/make_files.sh), and the EXIF orientation of JPEG and TIFF
// photos against ImageMagick's -auto-orient.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "jpeg_oracle.h"
#include "picture/DecodedPicture.h"
#include "picture/JpegDecoder.h"
#include "picture/PictureFiles.h"
#include "testsupport.h"

using oracle::commandOutput;
using oracle::readBytes;
using oracle::shellQuoted;
using oracle::writeBytes;
using testsupport::coloursOf;
using testsupport::pamPrintedBy;
using testsupport::RgbaImage;
using testsupport::sameColours;

namespace {

std::string formatFile(const std::string& name)
{
    return std::string(PICTRIM_FORMAT_FILES) + "/" + name;
}

// ImageMagick cuts a 16-bit level to 8 bits rather than rounding it, so its
// pictures are read at 16 bits and rounded here.
const std::string onWhite = " -background white -alpha remove -alpha off -depth 16 pam:- 2>/dev/null";

// ImageMagick's reading of the first picture in the file, laid on white.
RgbaImage imageMagickOnWhite(const std::string& path)
{
    return pamPrintedBy("convert " + shellQuoted(path + "[0]") + onWhite);
}

RgbaImage dwebpOnWhite(const std::string& path)
{
    return pamPrintedBy("dwebp -quiet -pam " + shellQuoted(path) + " -o - | convert pam:-" + onWhite);
}

RgbaImage heifConvertOnWhite(const std::string& path)
{
    oracle::TempFolder folder;
    std::string png = folder.file("decoded.png");
    commandOutput("heif-convert " + shellQuoted(path) + " " + shellQuoted(png) + " >/dev/null");
    return pamPrintedBy("convert " + shellQuoted(png) + onWhite);
}

enum class Oracle { ImageMagick, Dwebp, HeifConvert };

struct Decoded {
    const char* file;
    Oracle oracle;
    int bitsPerPixel;
    bool grayLevels = false;
};

void PrintTo(const Decoded& c, std::ostream* out)
{
    *out << c.file;
}

class DecodesLikeIndependentDecoder : public ::testing::TestWithParam<Decoded> {};

TEST_P(DecodesLikeIndependentDecoder, PixelForPixel)
{
    const Decoded& c = GetParam();
    const std::string path = formatFile(c.file);
    picture::Bitmap decoded = picture::openPictureFile(path);
    RgbaImage expected = c.oracle == Oracle::Dwebp        ? dwebpOnWhite(path)
                         : c.oracle == Oracle::HeifConvert ? heifConvertOnWhite(path)
                                                           : imageMagickOnWhite(path);
    EXPECT_TRUE(sameColours(expected, coloursOf(decoded)));
    EXPECT_EQ(decoded.bitsPerPixel(), c.bitsPerPixel);
    EXPECT_EQ(picture::isGrayLevels(decoded.palette), c.grayLevels);
}

INSTANTIATE_TEST_SUITE_P(
    Png, DecodesLikeIndependentDecoder,
    ::testing::Values(Decoded{"png-palette1.png", Oracle::ImageMagick, 1},
                      Decoded{"png-palette2.png", Oracle::ImageMagick, 8},
                      Decoded{"png-palette4.png", Oracle::ImageMagick, 4},
                      Decoded{"png-palette8.png", Oracle::ImageMagick, 8},
                      Decoded{"png-palette-trns.png", Oracle::ImageMagick, 24},
                      Decoded{"png-gray2.png", Oracle::ImageMagick, 8, true},
                      Decoded{"png-gray8.png", Oracle::ImageMagick, 8, true},
                      Decoded{"png-gray16.png", Oracle::ImageMagick, 8, true},
                      Decoded{"png-gray-alpha.png", Oracle::ImageMagick, 24},
                      Decoded{"png-rgb8.png", Oracle::ImageMagick, 24},
                      Decoded{"png-rgba8.png", Oracle::ImageMagick, 24},
                      Decoded{"png-rgb16.png", Oracle::ImageMagick, 24},
                      Decoded{"png-rgba16.png", Oracle::ImageMagick, 24},
                      Decoded{"png-rgb-interlaced.png", Oracle::ImageMagick, 24},
                      Decoded{"png-rgba-interlaced.png", Oracle::ImageMagick, 24}));

INSTANTIATE_TEST_SUITE_P(WebP, DecodesLikeIndependentDecoder,
                         ::testing::Values(Decoded{"webp-lossy.webp", Oracle::Dwebp, 24},
                                           Decoded{"webp-lossy-alpha.webp", Oracle::Dwebp, 24},
                                           Decoded{"webp-lossless-alpha.webp", Oracle::Dwebp, 24}));

INSTANTIATE_TEST_SUITE_P(Tiff, DecodesLikeIndependentDecoder,
                         ::testing::Values(Decoded{"tiff-strip-lzw.tif", Oracle::ImageMagick, 24},
                                           Decoded{"tiff-strip-deflate.tif", Oracle::ImageMagick, 24},
                                           Decoded{"tiff-tile-lzw.tif", Oracle::ImageMagick, 24},
                                           Decoded{"tiff-tile-deflate.tif", Oracle::ImageMagick, 24},
                                           Decoded{"tiff-rgb16.tif", Oracle::ImageMagick, 24},
                                           Decoded{"tiff-rgba.tif", Oracle::ImageMagick, 24},
                                           Decoded{"tiff-palette.tif", Oracle::ImageMagick, 8},
                                           Decoded{"tiff-palette-tiled.tif", Oracle::ImageMagick, 8},
                                           Decoded{"tiff-palette4.tif", Oracle::ImageMagick, 4},
                                           Decoded{"tiff-two-pages.tif", Oracle::ImageMagick, 24}));

INSTANTIATE_TEST_SUITE_P(Gif, DecodesLikeIndependentDecoder,
                         ::testing::Values(Decoded{"gif-opaque.gif", Oracle::ImageMagick, 8},
                                           Decoded{"gif-transparent.gif", Oracle::ImageMagick, 24},
                                           Decoded{"gif-interlaced.gif", Oracle::ImageMagick, 8},
                                           Decoded{"gif-two-frames.gif", Oracle::ImageMagick, 8}));

INSTANTIATE_TEST_SUITE_P(Heif, DecodesLikeIndependentDecoder,
                         ::testing::Values(Decoded{"heic-photo.heic", Oracle::HeifConvert, 24},
                                           Decoded{"heic-alpha.heic", Oracle::HeifConvert, 24}));

// --- orientation -------------------------------------------------------------

// An APP1 block "Exif\0\0" with a little-endian TIFF header and one IFD
// entry: orientation, a SHORT of the given value.
std::vector<uint8_t> exifBlock(uint16_t orientation)
{
    const uint8_t tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0,                               // header, IFD at 8
                            1, 0,                                                      // one entry
                            0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(orientation), 0, 0, 0,  // orientation
                            0, 0, 0, 0};                                               // no next IFD
    std::vector<uint8_t> block = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), std::begin(tiff), std::end(tiff));
    block[3] = uint8_t(block.size() - 2);
    return block;
}

std::vector<uint8_t> withOrientation(const std::vector<uint8_t>& jpeg, uint16_t orientation)
{
    std::vector<uint8_t> tagged(jpeg.begin(), jpeg.begin() + 2);
    std::vector<uint8_t> block = exifBlock(orientation);
    tagged.insert(tagged.end(), block.begin(), block.end());
    tagged.insert(tagged.end(), jpeg.begin() + 2, jpeg.end());
    return tagged;
}

RgbaImage autoOriented(const std::string& path)
{
    return pamPrintedBy("convert " + shellQuoted(path + "[0]") + " -auto-orient -depth 16 pam:- 2>/dev/null");
}

TEST(Orientation, JpegTurnedAsImageMagickAutoOrients)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    oracle::TempFolder folder;
    for (const char* source : {"jpeg/testorig.jpg", "jpeg/testimgcrop.jpg"}) {
        std::vector<uint8_t> jpeg = readBytes(oracle::testFile(source));
        for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(source) + " orientation " + std::to_string(orientation));
            std::string path = folder.file("photo.jpg");
            writeBytes(path, withOrientation(jpeg, orientation));
            EXPECT_TRUE(sameColours(autoOriented(path), coloursOf(picture::openPictureFile(path))));
        }
    }
}

TEST(Orientation, JpegWithAnOrientationOutsideOneToEightOpensAsStored)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    std::vector<uint8_t> jpeg = readBytes(oracle::testFile("jpeg/testorig.jpg"));
    RgbaImage stored = coloursOf(picture::decodeJpeg(jpeg));
    for (uint16_t orientation : {0, 9, 255}) {
        SCOPED_TRACE(orientation);
        EXPECT_TRUE(sameColours(stored, coloursOf(picture::decodeJpeg(withOrientation(jpeg, orientation)))));
    }
}

TEST(Orientation, TiffTurnedAsImageMagickAutoOrients)
{
    oracle::TempFolder folder;
    for (const char* source : {"tiff-strip-lzw.tif", "tiff-tile-deflate.tif", "tiff-palette-tiled.tif"}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(source) + " orientation " + std::to_string(orientation));
            std::string path = folder.file("photo.tif");
            writeBytes(path, readBytes(formatFile(source)));
            commandOutput("tiffset -s 274 " + std::to_string(orientation) + " " + shellQuoted(path));
            EXPECT_TRUE(sameColours(autoOriented(path), coloursOf(picture::openPictureFile(path))));
        }
    }
}

}  // namespace
