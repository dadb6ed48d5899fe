/*
 * Checks decodeJpeg and loadJpegFile against reference output. djpeg is the reference for colour,
 * grey and truncated files, ImageMagick for four-component files, and the refusal tests match
 * libjpeg's error codes. Colour pictures come out bottom-up with no palette, and one-component
 * pictures as 8-bit indices into a 236-entry palette dithered as djpeg dithers them. Test inputs
 * are made by cutting files, following them with sparse holes, patching marker bytes or writing
 * them with libjpeg's compressor. Read counts from testsupport bound how much of a file
 * loadJpegFile reads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "jpeg_oracle.h"
#include "testsupport.h"
#include "picture/Error.h"
#include "picture/JpegDecoder.h"

using picture::ErrorKind;
using namespace oracle;

namespace {

class DecodesLikeDjpeg : public ::testing::TestWithParam<const char*> {};

TEST_P(DecodesLikeDjpeg, ColourFilesToTheSameBgrPixels)
{
    SKIP_WITHOUT_TEST_DATA(GetParam());
    TempFolder folder;
    std::vector<uint8_t> jpeg = readBytes(testFile(GetParam()));
    picture::Bitmap decoded = picture::decodeJpeg(jpeg);
    // The reference is djpeg's PNM output for the same bytes, written through folder, and
    // samePixels compares it with the decoded pixels.
    EXPECT_TRUE(samePixels(decoded, djpegPnm(folder, jpeg)));
    EXPECT_TRUE(decoded.palette.empty());
    EXPECT_FALSE(decoded.topDown);
}

INSTANTIATE_TEST_SUITE_P(Files, DecodesLikeDjpeg,
                         ::testing::Values("jpeg/testorig.jpg", "jpeg/testimgint.jpg", "jpeg/testimgcrop.jpg",
                                           "jpeg/testimgp.jpg", "jpeg/testimgari.jpg", "photos/storm.jpg",
                                           "photos/eveningglow.jpg"));

// Takes one byte per pixel, row by row through row(y), so any padding at the end of a row is left
// out and the order matches expected.indices.
std::vector<uint8_t> grayIndices(const picture::Bitmap& picture)
{
    std::vector<uint8_t> indices;
    for (int32_t y = 0; y < picture.height(); ++y)
        indices.insert(indices.end(), picture.row(y), picture.row(y) + picture.width());
    return indices;
}

class GrayLikeDjpeg : public ::testing::TestWithParam<const char*> {};

// djpeg pads its colour table to 256 entries with zeros.
TEST_P(GrayLikeDjpeg, OneComponentFilesTo236DitheredLevels)
{
    SKIP_WITHOUT_TEST_DATA(GetParam());
    std::string path = testFile(GetParam());
    // djpeg quantises to 236 colours with one-pass Floyd-Steinberg dithering, which is the output
    // the grey decode must match.
    IndexedBmp expected = parseIndexedBmp(
        commandOutput("djpeg -bmp -colors 236 -dither fs -onepass " + shellQuoted(path) + " 2>/dev/null"));
    picture::Bitmap decoded = picture::loadJpegFile(path);
    ASSERT_EQ(decoded.bitsPerPixel(), 8);
    ASSERT_EQ(decoded.width(), expected.width);
    ASSERT_EQ(decoded.height(), expected.height);
    ASSERT_EQ(decoded.palette.size(), 236u);
    ASSERT_EQ(expected.palette.size(), 256u);
    // Only the first 236 entries are compared; the next check requires the remaining 20 entries of
    // djpeg's table to be zero.
    EXPECT_TRUE(std::equal(decoded.palette.begin(), decoded.palette.end(), expected.palette.begin()));
    EXPECT_TRUE(std::all_of(expected.palette.begin() + 236, expected.palette.end(),
                            [](const picture::PaletteEntry& e) { return e == picture::PaletteEntry{}; }));
    EXPECT_TRUE(grayIndices(decoded) == expected.indices);
}

INSTANTIATE_TEST_SUITE_P(Files, GrayLikeDjpeg, ::testing::Values("jpeg/testimggray.jpg", "photos/grey.jpg"));

TEST(JpegDecoder, TruncatedFileDecodesAsDjpegDecodesIt)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    TempFolder folder;
    for (double part : {0.3, 0.7}) {
        SCOPED_TRACE(part);
        for (const char* file : {"jpeg/testorig.jpg", "jpeg/testimgp.jpg"}) {
            SCOPED_TRACE(file);
            std::vector<uint8_t> jpeg = readBytes(testFile(file));
            // The cast truncates: 0.3 of a 1000-byte file keeps 300 bytes.
            jpeg.resize(size_t(double(jpeg.size()) * part));
            EXPECT_TRUE(samePixels(picture::decodeJpeg(jpeg), djpegPnm(folder, jpeg)));
        }
    }
}

// --- refusals -----------------------------------------------------------------

struct Refusal {
    std::string what;
    std::vector<uint8_t> bytes;
    ErrorKind kind;
    int code;
};

// A decode that returns counts as a failure, and the message must be exactly "JPEG error #"
// followed by libjpeg's code.
void expectRefused(const Refusal& refusal)
{
    SCOPED_TRACE(refusal.what);
    try {
        picture::decodeJpeg(refusal.bytes);
        ADD_FAILURE() << "decoded";
    } catch (const picture::Error& error) {
        EXPECT_EQ(error.kind(), refusal.kind);
        EXPECT_EQ(error.what(), "JPEG error #" + std::to_string(refusal.code));
    }
}

std::vector<uint8_t> firstBytes(const char* file, size_t count)
{
    std::vector<uint8_t> bytes = readBytes(testFile(file));
    bytes.resize(count);
    return bytes;
}

// Offset of the first marker 0xFF `code` in a JPEG file.
size_t markerAt(const std::vector<uint8_t>& jpeg, uint8_t code)
{
    // Stops one byte before the end, so jpeg[i + 1] stays in range.
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    // After reporting the failure it returns 0, so the caller goes on from the start of the file.
    ADD_FAILURE() << "no marker " << int(code);
    return 0;
}

// Every marker of one kind turned into a comment. Outside markers an 0xFF
// byte is always followed by 0x00 or a restart code.
std::vector<uint8_t> withoutMarkers(uint8_t code, std::vector<uint8_t> jpeg)
{
    // Only the code byte changes, to the comment marker, so each segment keeps its length field
    // and is skipped as a comment.
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            jpeg[i + 1] = 0xFE;
    return jpeg;
}

// --- files that go on past their picture -------------------------------------

constexpr uint64_t hole = 256u << 20;

// The bytes, then a hole of nothing (which costs no disk).
std::string withHoleAfter(TempFolder& folder, const std::vector<uint8_t>& bytes)
{
    const std::string path = folder.file("holey.jpg");
    writeBytes(path, bytes);
    std::filesystem::resize_file(path, bytes.size() + hole);
    return path;
}

std::vector<uint8_t> cutAt(const char* file, double part, size_t lessBytes = 0)
{
    std::vector<uint8_t> jpeg = readBytes(testFile(file));
    // With part 1 and lessBytes 2 this drops the last two bytes, which the cases name as the end
    // marker.
    jpeg.resize(size_t(double(jpeg.size()) * part) - lessBytes);
    return jpeg;
}

// A file cut short and followed by a hole opens as it always has (the hole's
// first bytes may be read as the rest of a scan), without libjpeg searching
// the rest of the hole for the next marker.
TEST(JpegDecoder, CutFileFollowedByAHoleOpensAsBeforeWithoutReadingTheHole)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    TempFolder folder;
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"progressive, its end marker cut", cutAt("jpeg/testimgp.jpg", 1, 2)},
        {"progressive, cut in a scan", cutAt("jpeg/testimgp.jpg", 0.6)},
        {"baseline, its end marker cut", cutAt("jpeg/testorig.jpg", 1, 2)},
        {"baseline, cut in its scan", cutAt("jpeg/testorig.jpg", 0.5)},
    };
    for (const auto& [what, cut] : cases) {
        SCOPED_TRACE(what);
        const std::string path = withHoleAfter(folder, cut);
        // A snapshot of the bytes read so far, so the difference after the load is what this one
        // load read.
        const testsupport::ReadCount reads = testsupport::readsSoFar();
        const picture::Bitmap opened = picture::loadJpegFile(path);
        // Fewer bytes than the cut file plus 1 MiB, far short of the 256 MiB hole.
        EXPECT_LT(testsupport::readsSoFar().bytes - reads.bytes, cut.size() + (1u << 20));
        std::vector<uint8_t> withSomeHole = cut;
        // The in-memory reference gets the cut bytes followed by 4 MiB of zeros, standing for the
        // first bytes of the hole.
        withSomeHole.resize(cut.size() + (4u << 20));
        EXPECT_TRUE(testsupport::sameColours(testsupport::coloursOf(picture::decodeJpeg(withSomeHole)),
                                             testsupport::coloursOf(opened)));
    }

    // Cut inside its headers: refused as the cut file is.
    const std::vector<uint8_t> headers = cutAt("jpeg/testorig.jpg", 0.02);
    const std::string path = withHoleAfter(folder, headers);
    const testsupport::ReadCount reads = testsupport::readsSoFar();
    // The refusal message from decoding the bare headers in memory is the message loadJpegFile
    // must fail with, as a JpegHeader error.
    std::string refusal;
    try {
        picture::decodeJpeg(headers);
    } catch (const picture::Error& e) {
        refusal = e.what();
    }
    EXPECT_TRUE(testsupport::failsWith([&] { picture::loadJpegFile(path); }, ErrorKind::JpegHeader, refusal));
    EXPECT_LT(testsupport::readsSoFar().bytes - reads.bytes, 1u << 20);
}

// Marker segments hold up to 65535 bytes with no 0xFF among them; the
// longest such stretch between two scans does not end the data.
TEST(JpegDecoder, LongestSegmentBetweenScansIsReadOn)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    std::vector<uint8_t> jpeg = readBytes(testFile("jpeg/testimgp.jpg"));
    // Starts two bytes past the first start-of-scan marker (0xFF 0xDA), so markerAt on it finds
    // the second one.
    const std::vector<uint8_t> afterFirstScan(jpeg.begin() + ptrdiff_t(markerAt(jpeg, 0xDA)) + 2, jpeg.end());
    // Adding the length of the bytes before afterFirstScan turns the marker's offset into one
    // within the whole file.
    const size_t secondScan = size_t(jpeg.size() - afterFirstScan.size()) + markerAt(afterFirstScan, 0xDA);
    // 0xFEFE is the largest segment length whose two bytes hold no 0xFF. The length counts its own
    // two bytes, so the segment is 2 marker bytes plus 0xFEFE bytes, filled with spaces.
    std::vector<uint8_t> comment = {0xFF, 0xFE, 0xFE, 0xFE};
    comment.resize(2 + 0xFEFE, 0x20);
    jpeg.insert(jpeg.begin() + ptrdiff_t(secondScan), comment.begin(), comment.end());
    TempFolder folder;
    const std::string path = folder.file("long-comment.jpg");
    writeBytes(path, jpeg);
    // The unmodified file decoded in memory is the reference that the file with the inserted
    // comment must match.
    const picture::Bitmap whole = picture::decodeJpeg(readBytes(testFile("jpeg/testimgp.jpg")));
    EXPECT_TRUE(testsupport::sameColours(testsupport::coloursOf(whole), testsupport::coloursOf(picture::loadJpegFile(path))));
}

// A small file written by libjpeg itself: a 64 x 32 gradient of `components`
// samples per pixel, the settings given after jpeg_set_defaults.
template <class Configure>
std::vector<uint8_t> writtenByLibjpeg(int components, J_COLOR_SPACE input, Configure configure)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard error manager is used, so a libjpeg error while writing ends the program
    // instead of throwing.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer and sets buffer and size; the buffer is freed with
    // std::free only after the compressor is destroyed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 64;
    info.image_height = 32;
    info.input_components = components;
    info.in_color_space = input;
    jpeg_set_defaults(&info);
    // configure runs after jpeg_set_defaults, so the defaults do not overwrite its settings.
    configure(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(64 * size_t(components));
    while (info.next_scanline < info.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t(i * 3 + info.next_scanline * 5);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::vector<uint8_t> fourComponentJpeg(J_COLOR_SPACE space)
{
    // The samples are given as CMYK, and jpeg_set_colorspace chooses whether they are stored as
    // CMYK or YCCK.
    return writtenByLibjpeg(4, JCS_CMYK, [space](jpeg_compress_struct& info) { jpeg_set_colorspace(&info, space); });
}

TEST(JpegDecoder, RefusalsTellAnUnreadableHeaderFromALaterFailure)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    std::string text = "this is not a JPEG file";
    // The first five cases are refused as JpegHeader. An empty input and a file whose quantisation
    // tables were turned into comments fail later and are refused as Jpeg.
    std::vector<Refusal> refusals = {
        {"text", {text.begin(), text.end()}, ErrorKind::JpegHeader, JERR_NO_SOI},
        {"only the start-of-image marker", firstBytes("jpeg/testorig.jpg", 2), ErrorKind::JpegHeader, JERR_NO_IMAGE},
        {"cut off before the first scan", firstBytes("jpeg/testorig.jpg", 300), ErrorKind::JpegHeader,
         JERR_SOF_NO_SOS},
        {"12-bit", readBytes(testFile("jpeg/testorig12.jpg")), ErrorKind::JpegHeader, JERR_BAD_PRECISION},
        {"12-bit", readBytes(testFile("jpeg/monkey12.jpg")), ErrorKind::JpegHeader, JERR_BAD_PRECISION},
        {"empty", {}, ErrorKind::Jpeg, JERR_INPUT_EMPTY},
        {"no quantisation tables", withoutMarkers(0xDB, readBytes(testFile("jpeg/testorig.jpg"))), ErrorKind::Jpeg,
         JERR_NO_QUANT_TABLE},
    };
    for (const Refusal& refusal : refusals)
        expectRefused(refusal);
}

// libjpeg's own CMYK and YCCK files (Adobe-marked) open as ImageMagick
// shows them without a profile: (1 - c)(1 - k), ink inverted.
TEST(JpegDecoder, FourComponentFilesOpenAsImageMagickShowsThem)
{
    oracle::TempFolder folder;
    for (J_COLOR_SPACE space : {JCS_CMYK, JCS_YCCK}) {
        SCOPED_TRACE(int(space));
        const std::string path = folder.file("four.jpg");
        writeBytes(path, fourComponentJpeg(space));
        // The reference is ImageMagick's conversion to sRGB at 16 bits per sample, printed as a
        // PAM image.
        const testsupport::RgbaImage expected = testsupport::pamPrintedBy(
            "convert " + oracle::shellQuoted(path) + " -colorspace sRGB -depth 16 pam:- 2>/dev/null");
        // Colours may differ from ImageMagick's within a tolerance of 1.
        EXPECT_TRUE(testsupport::sameColours(expected, testsupport::coloursOf(picture::decodeJpeg(readBytes(path))),
                                             {.tolerance = 1}));
    }
}

}  // namespace

namespace {

// The frame header's height and width replaced; the data stays that of the small picture.
std::vector<uint8_t> withSize(std::vector<uint8_t> jpeg, uint8_t frameMarker, uint16_t width, uint16_t height)
{
    // In a start-of-frame segment the marker and length take 4 bytes and the sample precision 1,
    // so the height sits at offsets 5 and 6 and the width at 7 and 8, big-endian.
    size_t frame = markerAt(jpeg, frameMarker);
    jpeg.at(frame + 5) = uint8_t(height >> 8);
    jpeg.at(frame + 6) = uint8_t(height);
    jpeg.at(frame + 7) = uint8_t(width >> 8);
    jpeg.at(frame + 8) = uint8_t(width);
    return jpeg;
}

std::vector<uint8_t> cjpeg(const std::string& options)
{
    // Returns as bytes cjpeg's compression of the test data's PPM picture with the given options.
    return commandOutput("cjpeg " + options + " " + shellQuoted(testFile("jpeg/testorig.ppm")));
}

// A gray progressive file sending each AC coefficient on its own, first with
// its low `lowBits` bits held back and then one refinement scan per bit:
// 1 + 63 * (lowBits + 1) scans, all of them valid.
std::vector<uint8_t> manyScans(int lowBits)
{
    // Each entry is the number of components in the scan, the component indices, then Ss, Se, Ah
    // and Al; this first scan sends only the DC coefficients.
    std::vector<jpeg_scan_info> scans{{1, {0}, 0, 0, 0, 0}};
    for (int k = 1; k < 64; ++k) {
        // AC coefficient k is sent alone, with its low lowBits bits held back (Al = lowBits).
        scans.push_back({1, {0}, k, k, 0, lowBits});
        for (int bit = lowBits; bit > 0; --bit)
            scans.push_back({1, {0}, k, k, bit, bit - 1});
    }
    return writtenByLibjpeg(1, JCS_GRAYSCALE, [&scans](jpeg_compress_struct& info) {
        // scan_info points into scans, which is still alive when compression reads it inside
        // writtenByLibjpeg.
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    });
}

TEST(JpegDecoder, FileWithAbsurdlyManyScansIsRefused)
{
    TempFolder folder;
    std::vector<uint8_t> many = manyScans(5);  // 379 scans
    writeBytes(folder / "many.jpg", many);
    IndexedBmp expected = parseIndexedBmp(commandOutput(
        "djpeg -bmp -colors 236 -dither fs -onepass " + shellQuoted(folder / "many.jpg") + " 2>/dev/null"));
    // The 379 scans still decode, to the same indices as djpeg's output.
    EXPECT_TRUE(grayIndices(picture::decodeJpeg(many)) == expected.indices);

    // With 10 bits held back the file has 1 + 63 * 11 = 694 scans and is refused with
    // JERR_NOTIMPL.
    expectRefused({"694 scans", manyScans(10), ErrorKind::Jpeg, JERR_NOTIMPL});
}

// A multi-scan file holds every coefficient until its last scan: 2 bytes per
// sample, twice the gray picture itself, past what libjpeg may use.
TEST(JpegDecoder, MultiScanFileNeedingTooMuchMemoryIsRefusedBeforeDecoding)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    TempFolder folder;
    // 0xC2 is the progressive start-of-frame marker. Only the declared size grows, to 65500 x
    // 16000, so the refusal comes from the memory that size would need.
    std::vector<uint8_t> large = withSize(cjpeg("-grayscale -progressive"), 0xC2, 65500, 16000);
    expectRefused({"coefficients of 65500 x 16000", large, ErrorKind::Jpeg, JERR_NO_BACKING_STORE});
}

TEST(JpegDecoder, PictureBeyondTheSizeBoundIsRefusedAsInvalid)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    // 0xC0 is the baseline start-of-frame marker. 65000 x 65000 is refused with the invalid-bitmap
    // message rather than a JPEG error code.
    std::vector<uint8_t> large = withSize(readBytes(testFile("jpeg/testorig.jpg")), 0xC0, 65000, 65000);
    try {
        picture::decodeJpeg(large);
        ADD_FAILURE() << "decoded";
    } catch (const picture::Error& error) {
        EXPECT_EQ(error.kind(), ErrorKind::InvalidGraphic);
        EXPECT_EQ(error.what(), picture::messages::invalidBitmap);
    }
}

}  // namespace
