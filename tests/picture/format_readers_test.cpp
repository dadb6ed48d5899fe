// The PNG, WebP, TIFF, GIF and HEIF readers against independent decoders,
// on files made by the Debian tools that write each format
// (tests/formats/make_files.sh), and the EXIF orientation of JPEG and TIFF
// photos against ImageMagick's -auto-orient.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "jpeg_oracle.h"
#include "picture/DecodedPicture.h"
#include "picture/Error.h"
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

RgbaImage avifdecOnWhite(const std::string& path)
{
    oracle::TempFolder folder;
    std::string png = folder.file("decoded.png");
    commandOutput("avifdec " + shellQuoted(path) + " " + shellQuoted(png) + " >/dev/null");
    return pamPrintedBy("convert " + shellQuoted(png) + onWhite);
}

// djxl's decode with the profile of its colours: the file's own, or those
// given (a lossy picture is kept in JPEG XL's own colours, from which djxl
// makes any).
std::string djxlPng(const oracle::TempFolder& folder, const std::string& path, const std::string& options = "")
{
    const std::string png = folder.file("decoded.png");
    commandOutput("djxl " + options + " " + shellQuoted(path) + " " + shellQuoted(png) + " >/dev/null 2>&1");
    return png;
}

RgbaImage djxlOnWhite(const std::string& path)
{
    oracle::TempFolder folder;
    return pamPrintedBy("convert " + shellQuoted(djxlPng(folder, path)) + onWhite);
}

// ImageMagick's first picture laid at its offset on its screen, over white.
RgbaImage imageMagickOnItsScreen(const std::string& path)
{
    return pamPrintedBy("convert " + shellQuoted(path + "[0]") + " -background white -flatten" + onWhite);
}

enum class Oracle { ImageMagick, Dwebp, HeifConvert, Avifdec, ImageMagickOnItsScreen, Djxl };

struct Decoded {
    const char* file;
    Oracle oracle;
    int bitsPerPixel;
    bool grayLevels = false;
    int tolerance = 0;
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
                         : c.oracle == Oracle::Avifdec     ? avifdecOnWhite(path)
                         : c.oracle == Oracle::ImageMagickOnItsScreen ? imageMagickOnItsScreen(path)
                         : c.oracle == Oracle::Djxl                   ? djxlOnWhite(path)
                                                                      : imageMagickOnWhite(path);
    EXPECT_TRUE(sameColours(expected, coloursOf(decoded), {.tolerance = c.tolerance}));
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
                                           Decoded{"webp-lossless-alpha.webp", Oracle::Dwebp, 24},
                                           // the first frame; around it the canvas is white
                                           Decoded{"webp-animated.webp", Oracle::ImageMagick, 24},
                                           Decoded{"webp-animated-offset.webp", Oracle::ImageMagick, 24}));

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
                                           Decoded{"tiff-two-pages.tif", Oracle::ImageMagick, 24},
                                           // 16-bit levels rounded, as the oracle's are
                                           Decoded{"tiff-gray16.tif", Oracle::ImageMagick, 24},
                                           Decoded{"tiff-gray16-white.tif", Oracle::ImageMagick, 24},
                                           Decoded{"tiff-gray16-tiled.tif", Oracle::ImageMagick, 24}));

INSTANTIATE_TEST_SUITE_P(Gif, DecodesLikeIndependentDecoder,
                         ::testing::Values(Decoded{"gif-opaque.gif", Oracle::ImageMagick, 8},
                                           Decoded{"gif-transparent.gif", Oracle::ImageMagick, 24},
                                           Decoded{"gif-interlaced.gif", Oracle::ImageMagick, 8},
                                           Decoded{"gif-two-frames.gif", Oracle::ImageMagick, 8},
                                           // the rest of the screen is white, as around a transparent image
                                           Decoded{"gif-on-screen.gif", Oracle::ImageMagickOnItsScreen, 24},
                                           Decoded{"gif-transparent-on-screen.gif", Oracle::ImageMagickOnItsScreen, 24}));

INSTANTIATE_TEST_SUITE_P(Heif, DecodesLikeIndependentDecoder,
                         ::testing::Values(Decoded{"heic-photo.heic", Oracle::HeifConvert, 24},
                                           Decoded{"heic-alpha.heic", Oracle::HeifConvert, 24},
                                           // libavif turns YUV into RGB by its own arithmetic
                                           Decoded{"avif-photo.avif", Oracle::Avifdec, 24, false, 1}));

INSTANTIATE_TEST_SUITE_P(JpegXl, DecodesLikeIndependentDecoder,
                         ::testing::Values(Decoded{"jxl-lossy.jxl", Oracle::Djxl, 24},
                                           Decoded{"jxl-lossy-alpha.jxl", Oracle::Djxl, 24},
                                           Decoded{"jxl-lossless-alpha.jxl", Oracle::Djxl, 24},
                                           Decoded{"jxl-rgb16.jxl", Oracle::Djxl, 24},
                                           Decoded{"jxl-gray.jxl", Oracle::Djxl, 24},
                                           Decoded{"jxl-animated.jxl", Oracle::Djxl, 24},
                                           Decoded{"jxl-from-jpeg-turned.jxl", Oracle::Djxl, 24}));

// heif-convert writes the levels of a deeper picture into a 16-bit PNG
// shifted up by the bits they lack: shifted back here, and rounded to the
// nearest 8-bit level.
RgbaImage heifConvertRounded(const std::string& path, int bits)
{
    oracle::TempFolder folder;
    const std::string png = folder.file("decoded.png");
    commandOutput("heif-convert " + shellQuoted(path) + " " + shellQuoted(png) + " >/dev/null");
    const std::vector<uint8_t> ppm = commandOutput("convert " + shellQuoted(png) + " -depth 16 ppm:-");
    RgbaImage image;
    int maxval = 0;
    int headerLength = 0;
    EXPECT_EQ(std::sscanf(reinterpret_cast<const char*>(ppm.data()), "P6 %d %d %d%n", &image.width, &image.height,
                          &maxval, &headerLength),
              3);
    EXPECT_EQ(maxval, 65535);
    const uint8_t* samples = ppm.data() + headerLength + 1;
    const unsigned full = (1u << bits) - 1;
    for (size_t i = 0; i < size_t(image.width) * size_t(image.height) * 3; ++i) {
        const unsigned level = (unsigned(samples[2 * i]) << 8 | samples[2 * i + 1]) >> (16 - bits);
        image.rgba.push_back(uint8_t((level * 255 + full / 2) / full));
        if (i % 3 == 2)
            image.rgba.push_back(255);
    }
    return image;
}

TEST(HeifReader, DeeperLevelsAreRoundedToEightBits)
{
    for (const auto& [file, bits] : {std::pair("heic-10bit.heic", 10), std::pair("heic-12bit.heic", 12)}) {
        SCOPED_TRACE(file);
        const std::string path = formatFile(file);
        EXPECT_TRUE(sameColours(heifConvertRounded(path, bits), coloursOf(picture::openPictureFile(path))));
    }
}

// --- files under another format's name ------------------------------------

struct Misnamed {
    const char* file;
    const char* name;  // what the file is saved as
};

void PrintTo(const Misnamed& c, std::ostream* out)
{
    *out << c.file << " as " << c.name;
}

class OpenedByContent : public ::testing::TestWithParam<Misnamed> {};

// The same picture as under its own name, whichever name's reader failed.
TEST_P(OpenedByContent, AsUnderItsOwnName)
{
    const Misnamed& c = GetParam();
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file(c.name);
    writeBytes(path, readBytes(formatFile(c.file)));
    EXPECT_TRUE(sameColours(coloursOf(picture::openPictureFile(formatFile(c.file))),
                            coloursOf(picture::openPictureFile(path))));
}

INSTANTIATE_TEST_SUITE_P(Names, OpenedByContent,
                         ::testing::Values(Misnamed{"png-rgba8.png", "photo.jpg"},
                                           Misnamed{"webp-lossy.webp", "photo.jpeg"},
                                           Misnamed{"heic-photo.heic", "photo.jpg"},
                                           Misnamed{"avif-photo.avif", "photo.heic"},
                                           Misnamed{"gif-opaque.gif", "photo.png"},
                                           Misnamed{"tiff-strip-lzw.tif", "photo.webp"},
                                           Misnamed{"jpeg-adobergb.jpg", "photo.png"},
                                           Misnamed{"jpeg-cmyk.jpg", "photo.jfif"},
                                           Misnamed{"jpeg-adobergb.jpg", "photo.JPE"},
                                           Misnamed{"jxl-lossy.jxl", "photo.jpg"},
                                           Misnamed{"jxl-from-jpeg-turned.jxl", "photo.png"},
                                           Misnamed{"heic-photo.heic", "photo.jxl"}));

// A file no reader takes is refused as before: silently on the JPEG road,
// in the name's reader's words on the others.
TEST(OpenedByContent, AFileNoReaderTakesIsRefusedAsBefore)
{
    testsupport::TemporaryFolder folder;
    const std::vector<uint8_t> rubbish(100, 'x');
    for (const char* name : {"rubbish.jpg", "rubbish.png"}) {
        SCOPED_TRACE(name);
        writeBytes(folder.file(name), rubbish);
        try {
            picture::openPictureFile(folder.file(name));
            ADD_FAILURE() << "opened";
        } catch (const picture::Error& error) {
            EXPECT_EQ(error.kind(), std::string(name) == "rubbish.jpg" ? picture::ErrorKind::JpegHeader
                                                                        : picture::ErrorKind::InvalidGraphic);
        }
    }
}

// --- colour profiles ---------------------------------------------------------

// ImageMagick converting the file's own profile to sRGB through Little CMS,
// at 16 bits, with the intent the reader picks (a matrix profile maps the
// same under every intent) and black-point compensation.
RgbaImage imageMagickInSrgb(const std::string& path)
{
    return pamPrintedBy("convert " + shellQuoted(path + "[0]") +
                        " -intent Perceptual -black-point-compensation -profile /usr/share/color/icc/sRGB.icc" +
                        onWhite);
}

// CMYK without a profile: ImageMagick's (1 - c)(1 - k).
RgbaImage imageMagickCmykAsRgb(const std::string& path)
{
    return pamPrintedBy("convert " + shellQuoted(path) + " -colorspace sRGB" + onWhite);
}

// A decoder's picture with the file's profile kept, converted as above.
RgbaImage heifConvertInSrgb(const std::string& path)
{
    oracle::TempFolder folder;
    const std::string png = folder.file("decoded.png");
    commandOutput("heif-convert " + shellQuoted(path) + " " + shellQuoted(png) + " >/dev/null");
    return imageMagickInSrgb(png);
}

RgbaImage djxlInSrgb(const std::string& path)
{
    oracle::TempFolder folder;
    return imageMagickInSrgb(djxlPng(folder, path));
}

RgbaImage djxlMadeSrgb(const std::string& path)
{
    oracle::TempFolder folder;
    return pamPrintedBy("convert " + shellQuoted(djxlPng(folder, path, "--color_space=RGB_D65_SRG_Rel_SRG")) +
                        onWhite);
}

// Colours stated as primaries and a curve, converted here without Little
// CMS, in double precision: each level through the stated curve to linear
// light, through the primaries' matrix to XYZ and out through sRGB's
// (white D65 on both sides, so no adaptation), clipped, and through sRGB's
// curve to a level.
using Matrix = std::array<std::array<double, 3>, 3>;

Matrix inverse(const Matrix& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return r;
}

Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

// Red, green, blue to XYZ for primaries and white given as x, y: red, green,
// blue, white.
Matrix toXyz(const std::array<double, 8>& xy)
{
    Matrix primaries{};
    for (int p = 0; p < 3; ++p) {
        const double x = xy[size_t(2 * p)], y = xy[size_t(2 * p + 1)];
        primaries[0][p] = x / y;
        primaries[1][p] = 1;
        primaries[2][p] = (1 - x - y) / y;
    }
    const double white[3] = {xy[6] / xy[7], 1, (1 - xy[6] - xy[7]) / xy[7]};
    const Matrix inv = inverse(primaries);
    for (int p = 0; p < 3; ++p) {
        const double scale = inv[p][0] * white[0] + inv[p][1] * white[1] + inv[p][2] * white[2];
        for (int row = 0; row < 3; ++row)
            primaries[row][p] *= scale;
    }
    return primaries;
}

constexpr std::array<double, 8> srgbPrimaries{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};
constexpr std::array<double, 8> displayP3{0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};

double srgbToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double v)
{
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// exponent 0 stands for sRGB's curve.
RgbaImage convertedByFormula(RgbaImage image, const std::array<double, 8>& primaries, double exponent)
{
    const Matrix toSrgb = product(inverse(toXyz(srgbPrimaries)), toXyz(primaries));
    for (size_t at = 0; at < image.rgba.size(); at += 4) {
        double linear[3];
        for (int c = 0; c < 3; ++c) {
            const double level = image.rgba[at + size_t(c)] / 255.0;
            linear[c] = exponent == 0 ? srgbToLinear(level) : std::pow(level, exponent);
        }
        for (int c = 0; c < 3; ++c) {
            const double out = toSrgb[c][0] * linear[0] + toSrgb[c][1] * linear[1] + toSrgb[c][2] * linear[2];
            image.rgba[at + size_t(c)] = uint8_t(std::lround(linearToSrgb(std::clamp(out, 0.0, 1.0)) * 255));
        }
    }
    return image;
}

struct InSrgb {
    const char* file;
    RgbaImage (*oracle)(const std::string&);
    int tolerance;
    // The values as stored, read by an independent decoder.
    RgbaImage (*asStored)(const std::string&) = imageMagickOnWhite;
};

void PrintTo(const InSrgb& c, std::ostream* out)
{
    *out << c.file;
}

class ConvertedToSrgb : public ::testing::TestWithParam<InSrgb> {};

TEST_P(ConvertedToSrgb, AsAnIndependentConversionOfTheSameFile)
{
    const InSrgb& c = GetParam();
    const std::string path = formatFile(c.file);
    const RgbaImage expected = c.oracle(path);
    const RgbaImage opened = coloursOf(picture::openPictureFile(path));
    EXPECT_TRUE(sameColours(expected, opened, {.tolerance = c.tolerance}));
    // The profile matters: the values as stored are far from sRGB's.
    const RgbaImage asStored = c.asStored(path);
    EXPECT_FALSE(sameColours(asStored, opened, {.tolerance = 8}));
}

// Little CMS's 8-bit transforms interpolate a table; ImageMagick computes
// at 16 bits: up to 2 levels apart on a matrix profile. A CMYK profile is
// itself a 4-D table, sampled once more at 8 bits: up to 6 levels apart,
// near black, where black-point compensation moves most.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ConvertedToSrgb,
    ::testing::Values(InSrgb{"jpeg-adobergb.jpg", imageMagickInSrgb, 2}, InSrgb{"png-adobergb.png", imageMagickInSrgb, 2},
                      InSrgb{"png-palette-adobergb.png", imageMagickInSrgb, 2},
                      InSrgb{"tiff-adobergb.tif", imageMagickInSrgb, 2},
                      InSrgb{"jpeg-cmyk.jpg", imageMagickCmykAsRgb, 1},
                      InSrgb{"jpeg-cmyk-profile.jpg", imageMagickInSrgb, 6},
                      InSrgb{"webp-adobergb.webp", imageMagickInSrgb, 2},
                      InSrgb{"heic-adobergb.heic", heifConvertInSrgb, 2, heifConvertOnWhite},
                      InSrgb{"jxl-adobergb.jxl", djxlInSrgb, 2, djxlOnWhite}));

// JPEG XL's lossy pictures are kept in JPEG XL's own colours, which libjxl
// turns into any others: into sRGB, as djxl does when asked for sRGB.
INSTANTIATE_TEST_SUITE_P(JpegXl, ConvertedToSrgb,
                         ::testing::Values(InSrgb{"jxl-adobergb-lossy.jxl", djxlMadeSrgb, 0, djxlOnWhite},
                                           InSrgb{"jxl-gamma22.jxl", djxlMadeSrgb, 0, djxlOnWhite}));

// Primaries and curves without a profile (PNG's gAMA and cHRM, an nclx box)
// against the conversion worked out above: Little CMS's 8-bit tables put
// them up to 2 levels apart.
INSTANTIATE_TEST_SUITE_P(
    Stated, ConvertedToSrgb,
    ::testing::Values(
        InSrgb{"png-gamma-linear.png",
               [](const std::string& path) { return convertedByFormula(imageMagickOnWhite(path), srgbPrimaries, 1); }, 2},
        InSrgb{"png-p3-gamma18.png",
               [](const std::string& path) { return convertedByFormula(imageMagickOnWhite(path), displayP3, 1.8); }, 2},
        InSrgb{"avif-p3.avif",
               [](const std::string& path) { return convertedByFormula(heifConvertOnWhite(path), displayP3, 0); }, 2,
               heifConvertOnWhite}));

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

namespace {

// A picture of noise, which no encoder can make much smaller than it is.
picture::Bitmap noise(int32_t width, int32_t height)
{
    picture::Bitmap picture(width, height, 24);
    uint32_t state = 12345;
    for (size_t i = 0; i < picture.pixelBytes(); ++i) {
        state = state * 1103515245u + 12345u;
        picture.storedRows()[i] = uint8_t(state >> 16);
    }
    return picture;
}

// libpng asks for each chunk header, each checksum and each 8 KiB of
// compressed data by itself; on a slow network disk every read is a wait.
TEST(PngReader, ReadsAFileInLargePiecesNotOnePerLibraryRequest)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("noise.png");
    picture::savePictureFile(path, noise(1200, 1200));
    const uint64_t fileSize = std::filesystem::file_size(path);
    ASSERT_GT(fileSize, 4u << 20);

    const testsupport::ReadCount before = testsupport::readsSoFar();
    picture::Bitmap read = picture::openPictureFile(path);
    const testsupport::ReadCount after = testsupport::readsSoFar();

    EXPECT_EQ(read.width(), 1200);
    EXPECT_LE(after.calls - before.calls, fileSize / (64 << 10) + 8);
    EXPECT_LE(after.bytes - before.bytes, fileSize + (64 << 10) + 1024);  // read about once
}

}  // namespace
