#include <gtest/gtest.h>

#include <cstring>

#include <jpeglib.h>  // jerror.h needs its types first
#include <jerror.h>

#include "jpeg_oracle.h"
#include "picture/Error.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegEncoder.h"

using picture::Bitmap;
using picture::ErrorKind;
using namespace oracle;

namespace {

std::vector<uint8_t> cjpegOf(const TempFolder& folder, const Bitmap& picture)
{
    writeBytes(folder / "pixels.ppm", ppmOf(picture));
    return commandOutput(cjpegAsSaved(folder) + " " + shellQuoted(folder / "pixels.ppm"));
}

Bitmap topDownCopy(const Bitmap& picture)
{
    Bitmap copy(picture.width(), picture.height(), picture.bitsPerPixel());
    copy.topDown = true;
    for (int32_t y = 0; y < picture.height(); ++y)
        std::memcpy(copy.row(y), picture.row(y), picture.stride());
    return copy;
}

TEST(JpegEncoder, WritesWhatCjpegWritesForTheSamePixels)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    TempFolder folder;
    Bitmap odd = picture::loadJpegFile(testFile("jpeg/testorig.jpg"));  // 227 pixels wide: padded rows
    Bitmap photo = picture::loadJpegFile(testFile("photos/storm.jpg"));
    Bitmap gray = picture::loadJpegFile(testFile("jpeg/testimggray.jpg"));  // 8 bits with a palette
    Bitmap dot(1, 1, 24);
    std::memcpy(dot.row(0), "\x10\x80\xF0", 3);
    struct Case {
        const char* what;
        const Bitmap& picture;
    };
    Bitmap oddTopDown = topDownCopy(odd);
    for (const Case& c : {Case{"odd width", odd}, Case{"top-down rows", oddTopDown}, Case{"photo", photo},
                          Case{"palette picture", gray}, Case{"one pixel", dot}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> encoded = picture::encodeJpeg(c.picture);
        EXPECT_TRUE(encoded == cjpegOf(folder, c.picture)) << encoded.size() << " bytes";
    }
}

TEST(JpegEncoder, SaveWritesTheEncodedFile)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    TempFolder folder;
    Bitmap picture = picture::loadJpegFile(testFile("jpeg/testimgp.jpg"));
    std::string path = (folder / "saved.jpg").string();
    picture::saveJpegFile(path, picture);
    EXPECT_TRUE(readBytes(path) == cjpegOf(folder, picture));
}

// The profile saved files carry is sRGB's: ImageMagick converting a saved
// photo from it to another maker's sRGB profile (through Little CMS, at 16
// bits) gives back the pixels djpeg decodes, within the one level two
// roundings of the same colours may differ by.
TEST(JpegEncoder, SavedFilesSayTheyAreSrgb)
{
    TempFolder folder;
    const std::string path = (folder / "saved.jpg").string();
    picture::saveJpegFile(path, picture::loadJpegFile(testFile("photos/storm.jpg")));
    const std::vector<uint8_t> description =
        commandOutput("identify -format '%[icc:description]' " + shellQuoted(path));
    EXPECT_EQ(std::string(description.begin(), description.end()), "sRGB built-in");
    const Pnm converted = parsePnm(commandOutput("convert " + shellQuoted(path) +
                                                 " -profile /usr/share/color/icc/sRGB.icc -depth 8 ppm:-"));
    const Pnm decoded = djpegPnm(folder, readBytes(path));
    ASSERT_EQ(converted.pixels.size(), decoded.pixels.size());
    for (size_t i = 0; i < decoded.pixels.size(); ++i)
        ASSERT_LE(std::abs(converted.pixels[i] - decoded.pixels[i]), 1) << "at byte " << i;
}

// Saving refuses a picture without pixels and leaves the file as it was.
TEST(JpegEncoder, PictureWithoutPixelsIsRefusedAndNothingIsWritten)
{
    TempFolder folder;
    std::string path = (folder / "kept.jpg").string();
    std::vector<uint8_t> before{1, 2, 3};
    writeBytes(path, before);
    for (const Bitmap& empty : {Bitmap(), Bitmap(0, 5, 24), Bitmap(7, 0, 8)}) {
        try {
            picture::saveJpegFile(path, empty);
            ADD_FAILURE() << "saved";
        } catch (const picture::Error& error) {
            EXPECT_EQ(error.kind(), ErrorKind::EmptyPicture);
            EXPECT_EQ(error.what(), picture::messages::emptyPicture);
        }
    }
    EXPECT_EQ(readBytes(path), before);
}

// A picture wider than JPEG can describe fails in the encoder: its code reaches
// the caller and the file on disk stays as it was.
TEST(JpegEncoder, AnEncoderFailureIsReportedAndNothingIsWritten)
{
    TempFolder folder;
    std::string path = (folder / "kept.jpg").string();
    std::vector<uint8_t> before{1, 2, 3};
    writeBytes(path, before);
    Bitmap tooWide(JPEG_MAX_DIMENSION + 1, 1, 24);
    try {
        picture::saveJpegFile(path, tooWide);
        ADD_FAILURE() << "saved";
    } catch (const picture::Error& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Jpeg);
        EXPECT_EQ(error.what(), "JPEG error #" + std::to_string(JERR_IMAGE_TOO_BIG));
    }
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()), {}), 1) << "a temporary file was left";
}

}  // namespace
