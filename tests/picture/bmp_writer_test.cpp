/*
 * Tests the BMP encoder by building seeded random pictures from a Layout and checking what
 * encodeBmp makes of them. Header fields are read straight from the bytes through le16 and le32
 * and compared with values worked out by hand for each case. The same pictures are read back with
 * readBmp and compared field by field, and ImageMagick's reading is compared colour for colour.
 * The last tests check that empty pictures are refused before any file is touched, and that a path
 * that cannot be created is reported with its name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "picture/BmpReader.h"
#include "picture/BmpWriter.h"
#include "picture/Error.h"
#include "picture/FileIo.h"
#include "picture/PixelSpans.h"
#include "testsupport.h"

using namespace picture;
using testsupport::failsWith;

namespace {

uint16_t le16(const std::vector<uint8_t>& bytes, size_t offset)
{
    // Both bytes are promoted to int before the shift, so the high byte is not lost; bytes 0x36,
    // 0x00 give 54.
    return uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t le32(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The low 16-bit half comes first, as in every little-endian field of the file.
    return uint32_t(le16(bytes, offset)) | uint32_t(le16(bytes, offset + 2)) << 16;
}

// What a picture is made of, for pictures made up by the tests.
struct Layout {
    // Shown by SCOPED_TRACE, so a failing assertion names its case.
    std::string what;
    uint16_t bitsPerPixel = 24;
    size_t paletteEntries = 0;
    // When set, the tests expect compression 3 and twelve bytes of masks right after the 40-byte
    // header.
    std::optional<ColourMasks> masks{};
    HeaderKind header = HeaderKind::Info;
    bool topDown = false;
    int32_t width = 13;  // a width that pads the rows of most depths
    int32_t height = 5;
};

// With a fixed seed each call gives the same bytes. Every stored byte is random, row padding
// included, so the byte comparisons of rows check that rows are written exactly as stored.
Bitmap randomPicture(const Layout& layout, unsigned seed = 1)
{
    std::mt19937 random(seed);
    auto byte = [&] { return uint8_t(random()); };
    Bitmap picture(layout.width, layout.height, layout.bitsPerPixel);
    for (size_t i = 0; i < picture.pixelBytes(); ++i)
        picture.storedRows()[i] = byte();
    for (size_t i = 0; i < layout.paletteEntries; ++i)
        picture.palette.push_back({byte(), byte(), byte(), 0});
    // Indices within the table, as a sound file has them.
    if (layout.bitsPerPixel <= 8 && layout.paletteEntries > 0)
        for (int32_t y = 0; y < picture.height(); ++y)
            transformSpan(picture.row(y), 0, picture.width(), layout.bitsPerPixel,
                          [&](uint32_t index) { return index % layout.paletteEntries; });
    picture.masks = layout.masks;
    picture.header = layout.header;
    picture.topDown = layout.topDown;
    // Only the info header has resolution and important-colour fields, so core pictures keep their
    // defaults; with 16 entries importantColours is 8.
    if (layout.header == HeaderKind::Info) {
        picture.xPelsPerMeter = 2835;
        picture.yPelsPerMeter = 3780;
        picture.importantColours = uint32_t(layout.paletteEntries / 2);
    }
    return picture;
}

const ColourMasks rgb565{0xF800, 0x07E0, 0x001F};
const ColourMasks rgb555{0x7C00, 0x03E0, 0x001F};
const ColourMasks rgb888{0xFF0000, 0x00FF00, 0x0000FF};
const ColourMasks rgb101010{0x3FF00000, 0x000FFC00, 0x000003FF};

// --- the header fields of written files ---------------------------------------

struct InfoLayoutCase {
    Layout layout;
    // the fields the file must hold
    uint32_t pixelOffset;
    // Negative when the picture is top-down.
    int32_t height;
    uint32_t compression;
    // Rows are padded to a multiple of 4 bytes: 13 pixels at 24 bits take 39 bytes, padded to 40,
    // times 5 rows.
    uint32_t imageSize;
    // Zero for pictures of more than 8 bits without a table; an 8-bit picture without one still
    // gets 256 entries, all black.
    uint32_t coloursUsed;
    std::vector<uint32_t> masks;
};

// Each file is checked field by field, and its colour table and pixel rows byte by byte.
TEST(BmpWriter, WritesTheInfoHeaderLayout)
{
    // 1 bit at width 33 needs 5 bytes, padded to 8, times 2 rows is 16. 4 bits at width 13 needs 7
    // bytes, padded to 8. The two core pictures, one top-down and one with masks, expect the
    // 40-byte header, since only that header can say either.
    const std::vector<InfoLayoutCase> cases = {
        {{"640x480, 24 bits", 24, 0, {}, HeaderKind::Info, false, 640, 480}, 54, 480, 0, 480 * 1920, 0, {}},
        {{"3x2, 24 bits: 78 bytes", 24, 0, {}, HeaderKind::Info, false, 3, 2}, 54, 2, 0, 24, 0, {}},
        {{"8 bits, 256 entries", 8, 256, {}, HeaderKind::Info, false, 4, 1}, 1078, 1, 0, 4, 256, {}},
        {{"8 bits, 16 entries", 8, 16, {}, HeaderKind::Info, false, 4, 1}, 118, 1, 0, 4, 16, {}},
        {{"8 bits, no table: a black one", 8, 0}, 1078, 5, 0, 16 * 5, 256, {}},
        {{"4 bits, 16 entries", 4, 16}, 118, 5, 0, 8 * 5, 16, {}},
        {{"4 bits, 5 entries", 4, 5}, 74, 5, 0, 8 * 5, 5, {}},
        {{"1 bit, 2 entries", 1, 2, {}, HeaderKind::Info, false, 33, 2}, 62, 2, 0, 16, 2, {}},
        {{"16 bits", 16}, 54, 5, 0, 28 * 5, 0, {}},
        {{"16 bits, 5-6-5 masks", 16, 0, rgb565}, 66, 5, 3, 28 * 5, 0, {0xF800, 0x07E0, 0x001F}},
        {{"32 bits", 32}, 54, 5, 0, 52 * 5, 0, {}},
        {{"32 bits, 10-10-10 masks", 32, 0, rgb101010}, 66, 5, 3, 52 * 5, 0, {0x3FF00000, 0x000FFC00, 0x3FF}},
        {{"24 bits with the colour table it came with", 24, 3}, 66, 5, 0, 40 * 5, 3, {}},
        {{"24 bits top-down", 24, 0, {}, HeaderKind::Info, true}, 54, -5, 0, 40 * 5, 0, {}},
        {{"core, top-down: only the info header says it", 8, 256, {}, HeaderKind::Core, true}, 1078, -5, 0, 16 * 5,
         256, {}},
        {{"core, with masks", 16, 0, rgb555, HeaderKind::Core}, 66, 5, 3, 28 * 5, 0, {0x7C00, 0x03E0, 0x001F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout.what);
        Bitmap picture = randomPicture(c.layout);
        auto file = encodeBmp(picture);
        // Checked first so that the le32 reads below stay inside the file.
        ASSERT_GE(file.size(), c.pixelOffset);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(le32(file, 2), file.size());
        // With the size field equal to the real size, no bytes follow the pixel rows.
        EXPECT_EQ(le32(file, 2), c.pixelOffset + c.imageSize);
        EXPECT_EQ(le32(file, 6), 0u);
        EXPECT_EQ(le32(file, 10), c.pixelOffset);
        // 40 in every case here, Core-kind pictures included.
        EXPECT_EQ(le32(file, 14), 40u);
        EXPECT_EQ(int32_t(le32(file, 18)), c.layout.width);
        EXPECT_EQ(int32_t(le32(file, 22)), c.height);
        EXPECT_EQ(le16(file, 26), 1);
        EXPECT_EQ(le16(file, 28), c.layout.bitsPerPixel);
        EXPECT_EQ(le32(file, 30), c.compression);
        EXPECT_EQ(le32(file, 34), c.imageSize);
        EXPECT_EQ(int32_t(le32(file, 38)), picture.xPelsPerMeter);
        EXPECT_EQ(int32_t(le32(file, 42)), picture.yPelsPerMeter);
        EXPECT_EQ(le32(file, 46), c.coloursUsed);
        EXPECT_EQ(le32(file, 50), picture.importantColours);
        for (size_t i = 0; i < c.masks.size(); ++i)
            EXPECT_EQ(le32(file, 54 + 4 * i), c.masks[i]);
        // The colour table starts after any masks.
        size_t table = 54 + 4 * c.masks.size();
        for (size_t i = 0; i < c.coloursUsed; ++i) {
            // Entries past the picture's own table must be written black.
            PaletteEntry entry = i < picture.palette.size() ? picture.palette[i] : PaletteEntry{};
            ASSERT_EQ((PaletteEntry{file[table + 4 * i], file[table + 4 * i + 1], file[table + 4 * i + 2], 0}), entry);
            ASSERT_EQ(file[table + 4 * i + 3], 0);
        }
        // The pixel rows start at the stated offset and are the stored rows byte for byte.
        EXPECT_EQ(0, std::memcmp(file.data() + c.pixelOffset, picture.storedRows(), c.imageSize));
    }
}

// A core picture without top-down or masks keeps the 12-byte header, with 16-bit width and height
// and 3-byte table entries.
TEST(BmpWriter, WritesACoreHeaderPictureBackInTheCoreLayout)
{
    struct CoreCase {
        Layout layout;
        size_t tableEntries;
        uint32_t imageSize;
    };
    const std::vector<CoreCase> cases = {
        {{"8 bits, short table padded to 256", 8, 252, {}, HeaderKind::Core, false, 3, 2}, 256, 8},
        {{"4 bits", 4, 16, {}, HeaderKind::Core}, 16, 8 * 5},
        {{"1 bit", 1, 2, {}, HeaderKind::Core}, 2, 4 * 5},
        {{"24 bits", 24, 0, {}, HeaderKind::Core}, 0, 40 * 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout.what);
        Bitmap picture = randomPicture(c.layout);
        auto file = encodeBmp(picture);
        // 8 bits with 256 entries gives 14 + 12 + 768 = 794.
        size_t pixelOffset = 14 + 12 + 3 * c.tableEntries;
        ASSERT_EQ(file.size(), pixelOffset + c.imageSize);
        EXPECT_EQ(le32(file, 2), file.size());
        EXPECT_EQ(le32(file, 10), pixelOffset);
        EXPECT_EQ(le32(file, 14), 12u);
        EXPECT_EQ(le16(file, 18), c.layout.width);
        // Read unsigned, since no core case here is top-down.
        EXPECT_EQ(le16(file, 20), c.layout.height);
        EXPECT_EQ(le16(file, 22), 1);
        EXPECT_EQ(le16(file, 24), c.layout.bitsPerPixel);
        for (size_t i = 0; i < c.tableEntries; ++i) {
            PaletteEntry entry = i < picture.palette.size() ? picture.palette[i] : PaletteEntry{};
            ASSERT_EQ((PaletteEntry{file[26 + 3 * i], file[27 + 3 * i], file[28 + 3 * i], 0}), entry) << i;
        }
        EXPECT_EQ(0, std::memcmp(file.data() + pixelOffset, picture.storedRows(), c.imageSize));
    }
}

// --- written, then read ------------------------------------------------------------

const std::vector<Layout> everyLayout = {
    {"1 bit", 1, 2},
    {"4 bits", 4, 16},
    {"4 bits, 5 entries", 4, 5},
    {"8 bits", 8, 256},
    {"8 bits, 100 entries", 8, 100},
    {"16 bits", 16},
    {"16 bits, 5-6-5", 16, 0, rgb565},
    {"16 bits, 5-5-5 masks", 16, 0, rgb555},
    {"24 bits", 24},
    {"24 bits with a table", 24, 7},
    {"32 bits", 32},
    {"32 bits, 8-8-8 masks", 32, 0, rgb888},
    {"32 bits, 10-10-10 masks", 32, 0, rgb101010},
    {"8 bits top-down", 8, 256, {}, HeaderKind::Info, true},
    {"24 bits top-down", 24, 0, {}, HeaderKind::Info, true},
    {"32 bits top-down with masks", 32, 0, rgb888, HeaderKind::Info, true},
    {"core 1 bit", 1, 2, {}, HeaderKind::Core},
    {"core 4 bits", 4, 16, {}, HeaderKind::Core},
    {"core 8 bits", 8, 256, {}, HeaderKind::Core},
    {"core 24 bits", 24, 0, {}, HeaderKind::Core},
};

// Every field readBmp gives back must equal the written picture's, resolution and important
// colours included.
TEST(BmpWriter, WrittenThenReadGivesTheSamePicture)
{
    for (const Layout& layout : everyLayout) {
        SCOPED_TRACE(layout.what);
        Bitmap picture = randomPicture(layout);
        Bitmap again = readBmp(encodeBmp(picture));
        EXPECT_EQ(again.width(), picture.width());
        EXPECT_EQ(again.height(), picture.height());
        EXPECT_EQ(again.bitsPerPixel(), picture.bitsPerPixel());
        EXPECT_EQ(again.topDown, picture.topDown);
        EXPECT_EQ(again.palette, picture.palette);
        EXPECT_EQ(again.masks, picture.masks);
        EXPECT_EQ(again.header, picture.header);
        EXPECT_EQ(again.xPelsPerMeter, picture.xPelsPerMeter);
        EXPECT_EQ(again.yPelsPerMeter, picture.yPelsPerMeter);
        EXPECT_EQ(again.importantColours, picture.importantColours);
        // Asserted first so that the memcmp cannot read past the shorter buffer.
        ASSERT_EQ(again.pixelBytes(), picture.pixelBytes());
        EXPECT_EQ(0, std::memcmp(again.storedRows(), picture.storedRows(), picture.pixelBytes()));
    }
}

// ImageMagick, a reader of its own, sees in our files the colours the pictures hold.
TEST(BmpWriter, AnotherReaderSeesThePicturesColours)
{
    for (const Layout& layout : everyLayout) {
        SCOPED_TRACE(layout.what);
        Bitmap picture = randomPicture(layout);
        // Channels of other than 8 bits: readers scale them up in their own ways.
        testsupport::Comparison comparison{picture.bitsPerPixel() == 16 || layout.masks == rgb101010 ? 1 : 0};
        EXPECT_TRUE(testsupport::sameColours(testsupport::coloursOf(picture),
                                             testsupport::readWithImageMagick(encodeBmp(picture), "bmp"),
                                             comparison));
    }
}

// A damaged file's pixels may use entries past its colour table (the
// picture shows them black): the written table reaches the highest index
// used, the added entries black, and another reader takes the file.
TEST(BmpWriter, TheColourTableCoversEveryIndexThePixelsUse)
{
    struct Case {
        Layout layout;
        std::vector<std::pair<int32_t, uint32_t>> pixels;  // column of row 0, index
        // The highest index used plus one, or the table's own size when every index is inside:
        // indices 200 and 150 with 100 entries give 201.
        uint32_t coloursUsed;
    } cases[] = {
        {{"8 bits, 100 entries, index 200", 8, 100}, {{3, 200}, {4, 150}}, 201},
        {{"8 bits, 100 entries, index 255", 8, 100}, {{12, 255}}, 256},
        {{"4 bits, 5 entries, index 9", 4, 5}, {{0, 9}, {12, 6}}, 10},
        {{"1 bit, 1 entry, index 1", 1, 1}, {{7, 1}}, 2},
        {{"8 bits, 100 entries, all inside", 8, 100}, {}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.what);
        Bitmap picture = randomPicture(c.layout);
        for (auto [x, index] : c.pixels)
            transformSpan(picture.row(0), x, x + 1, picture.bitsPerPixel(), [index](uint32_t) { return index; });
        auto file = encodeBmp(picture);
        EXPECT_EQ(le32(file, 46), c.coloursUsed);
        Bitmap again = readBmp(file);
        // The table read back has the grown size, and its added entries compare as black with the
        // loop below.
        ASSERT_EQ(again.palette.size(), c.coloursUsed);
        for (size_t i = 0; i < c.coloursUsed; ++i)
            EXPECT_EQ(again.palette[i], i < picture.palette.size() ? picture.palette[i] : PaletteEntry{}) << i;
        EXPECT_TRUE(testsupport::sameColours(testsupport::coloursOf(picture),
                                             testsupport::readWithImageMagick(file, "bmp")));
    }

    // The check below uses a file from the bmpsuite test data whose pixels index past its table.
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    Bitmap suite = readBmp(readFile(testsupport::testDataPath("bmpsuite/b/pal8badindex.bmp")));
    EXPECT_TRUE(testsupport::sameColours(testsupport::coloursOf(suite),
                                         testsupport::readWithImageMagick(encodeBmp(suite), "bmp")));
}

// --- pictures without pixels and the file at the edge --------------------------------

TEST(BmpWriter, APictureWithoutPixelsMakesNoFile)
{
    testsupport::TemporaryFolder folder;
    std::string path = folder.file("kept.bmp");
    // A file already at the path must keep these bytes after every failed save below.
    writeFileReplacing(path, std::vector<uint8_t>{1, 2, 3});
    // A default picture, one of zero width and one of zero height are all refused.
    for (const Bitmap& empty : {Bitmap(), Bitmap(0, 4, 24), Bitmap(4, 0, 8)}) {
        EXPECT_TRUE(failsWith([&] { encodeBmp(empty); }, ErrorKind::EmptyPicture, messages::emptyPicture));
        EXPECT_TRUE(failsWith([&] { saveBmpFile(path, empty); }, ErrorKind::EmptyPicture, messages::emptyPicture));
    }
    // Unchanged bytes show that saveBmpFile fails before it writes anything.
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(BmpWriter, SavesTheEncodedFileAndNamesAPathItCannotCreate)
{
    testsupport::TemporaryFolder folder;
    Bitmap picture = randomPicture(everyLayout.front());
    std::string path = folder.file("picture.bmp");
    saveBmpFile(path, picture);
    // The saved file is exactly encodeBmp's bytes.
    EXPECT_EQ(readFile(path), encodeBmp(picture));

    // The folder does not exist, so the file cannot be created.
    std::string nowhere = folder.file("missing/picture.bmp");
    // The expected message carries the full path that failed.
    EXPECT_TRUE(failsWith([&] { saveBmpFile(nowhere, picture); }, ErrorKind::CreateFailed,
                          "ﾌｧｲﾙ " + nowhere + " を作成できません"));
}

}  // namespace
