/*
 * Checks the BMP reader against the BMP Suite files and against files built byte by byte. Suite
 * files come from headers.tsv, which names each file and its reference pictures; good files must
 * match a reference, and each questionable or bad file must give the outcome listed for it in a
 * map. Other tests cut files short, check the fields a Bitmap keeps for writing, and build
 * headers, masks, colour tables and run-length codes by hand to reach cases the suite lacks. Tests
 * that read the suite skip through SKIP_WITHOUT_TEST_DATA when the test-data folder lacks it. The
 * hand-made files need no test data.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "picture/BmpReader.h"
#include "picture/Error.h"
#include "picture/FileIo.h"
#include "testsupport.h"

using namespace picture;
using testsupport::Comparison;
using testsupport::coloursOf;
using testsupport::failsWith;
using testsupport::RgbaImage;
using testsupport::sameColours;
using testsupport::testDataPath;

namespace {

// --- the BMP Suite ----------------------------------------------------------

struct SuiteFile {
    // Taken from the first column of headers.tsv with its last four characters dropped.
    std::string name;                 // folder and file name without ".bmp", as "g/pal8"
    // Empty when the row has no reference column; showsOneOf then fails with "no reference
    // picture".
    std::vector<std::string> refs;    // acceptable pictures in ref/, as headers.tsv lists them

    std::string path() const { return testDataPath("bmpsuite/" + name + ".bmp"); }
};

// Test lists name the file rather than dump its bytes.
void PrintTo(const SuiteFile& file, std::ostream* out)
{
    *out << file.name;
}

// A separator at the very end adds no empty last part, because getline stops at the end of the
// stream.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// Without headers.tsv the stream fails at once and the list is empty, so the parameterised suites
// below get no cases instead of failing.
std::vector<SuiteFile> suiteFiles(const std::string& folder)
{
    std::ifstream tsv(testDataPath("bmpsuite/headers.tsv"));
    std::vector<SuiteFile> files;
    std::string line;
    std::getline(tsv, line);  // the column names
    // Zero-based index of the reference column; a row with fewer columns keeps an empty reference
    // list.
    constexpr size_t refColumn = 11;
    while (std::getline(tsv, line)) {
        auto columns = split(line, '\t');
        // Keeps only names that start with the folder and a slash, so "g" does not also take a
        // folder such as "gx".
        if (columns[0].rfind(folder + "/", 0) != 0)
            continue;
        // Drops ".bmp", e.g. "g/pal8.bmp" becomes "g/pal8".
        SuiteFile file{columns[0].substr(0, columns[0].size() - 4), {}};
        if (columns.size() > refColumn)
            file.refs = split(columns[refColumn], ',');
        files.push_back(file);
    }
    return files;
}

// Test names may hold only letters, digits and underscores, so "q/pal8os2v2-16" becomes
// "q_pal8os2v2_16".
std::string testNameOf(const ::testing::TestParamInfo<SuiteFile>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

::testing::AssertionResult showsOneOf(const Bitmap& picture, const std::vector<std::string>& refs,
                                      Comparison comparison = {})
{
    // The reader's picture is turned into colours once and compared with each reference in turn.
    RgbaImage seen = coloursOf(picture);
    auto failure = ::testing::AssertionFailure();
    if (refs.empty())
        failure << "no reference picture";
    for (const auto& ref : refs) {
        // The first reference that matches ends the search; otherwise every reference's failure
        // message is collected, separated by semicolons.
        auto result = sameColours(testsupport::readWithImageMagick(testDataPath("bmpsuite/ref/" + ref)), seen,
                                  comparison);
        if (result)
            return result;
        failure << ref << ": " << result.message() << "; ";
    }
    return failure;
}

// Guards the list itself: if headers.tsv changes or the filter in suiteFiles breaks, these counts
// notice, where the parameterised suites would silently run fewer cases.
TEST(BmpSuite, ListsEveryFileOfTheSuite)
{
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    EXPECT_EQ(suiteFiles("g").size(), 27u);
    EXPECT_EQ(suiteFiles("q").size(), 43u);
    EXPECT_EQ(suiteFiles("b").size(), 20u);
}

class GoodSuiteFile : public ::testing::TestWithParam<SuiteFile> {};

TEST_P(GoodSuiteFile, DecodesToItsReferencePicture)
{
    // Loads through the file path, so opening and reading the file are tested along with decoding.
    EXPECT_TRUE(showsOneOf(loadBmpFile(GetParam().path()), GetParam().refs));
}

// ValuesIn is evaluated when the program starts, before any test can skip, which is why an empty
// list must be allowed.
INSTANTIATE_TEST_SUITE_P(BmpSuite, GoodSuiteFile, ::testing::ValuesIn(suiteFiles("g")), testNameOf);
// Without the suite there are no files to test: ListsEveryFileOfTheSuite says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoodSuiteFile);

// What a questionable or bad file gives here.
struct Outcome {
    // ShowsReference compares with a picture, LoadsUnchecked only requires no exception, Invalid
    // expects the invalid-bitmap error and CutOff the stream-read error.
    enum Kind { ShowsReference, LoadsUnchecked, Invalid, CutOff } kind;
    // Passed on to sameColours; the default is used unless the entry names one of the constants
    // below.
    Comparison comparison{};
    std::vector<std::string> refs{};  // in place of those headers.tsv lists
};

// Channels of more than 8 bits: the suite rounds from its own source values.
constexpr Comparison wideChannels{1, false};
// The picture has no transparency: a transparent pixel shows its stored colour.
constexpr Comparison opaqueOnly{0, true};
// Both allowances at once: the first field of wideChannels with the second of opaqueOnly.
constexpr Comparison wideOpaqueOnly{1, true};
const Outcome shows{Outcome::ShowsReference};
const Outcome invalid{Outcome::Invalid};
const Outcome unchecked{Outcome::LoadsUnchecked};
// Pixels the run-length codes leave undefined are black.
Outcome showsUndefinedBlack(const std::string& ref)
{
    // Replaces the listed references with the one whose undefined pixels are black.
    return {Outcome::ShowsReference, {}, {ref}};
}
// The bad files whose broken header fields the reader ignores decode to the ordinary 1-bit
// picture.
const Outcome showsPal1{Outcome::ShowsReference, {}, {"pal1.png"}};

// Every file of the q and b folders must have an entry here, or GivesItsListedOutcome fails for
// it.
const std::map<std::string, Outcome> outcomes = {
    {"q/pal1huffmsb", invalid},  // OS/2 Huffman coding
    {"q/pal1p1", shows},
    {"q/pal2", invalid},  // 2 bits per pixel
    {"q/pal2color", invalid},
    {"q/pal4rlecut", showsUndefinedBlack("pal4rlecut-b.png")},
    {"q/pal4rletrns", showsUndefinedBlack("pal4rletrns-b.png")},
    {"q/pal8offs", shows},
    {"q/pal8os2-hs", shows},
    {"q/pal8os2-sz", shows},
    {"q/pal8os2sp", shows},
    {"q/pal8os2v2-16", shows},
    {"q/pal8os2v2-40sz", shows},
    {"q/pal8os2v2-sz", shows},
    {"q/pal8os2v2", shows},
    {"q/pal8oversizepal", shows},
    {"q/pal8rlecut", showsUndefinedBlack("pal8rlecut-b.png")},
    {"q/pal8rletrns", showsUndefinedBlack("pal8rletrns-b.png")},
    {"q/rgb16-231", shows},
    {"q/rgb16-3103", {Outcome::ShowsReference, wideChannels}},
    {"q/rgb16faketrns", shows},
    {"q/rgb24jpeg", invalid},  // embedded JPEG
    {"q/rgb24largepal", shows},
    {"q/rgb24lprof", shows},
    {"q/rgb24png", invalid},  // embedded PNG
    {"q/rgb24prof", shows},
    {"q/rgb24prof2", unchecked},  // its reference applies the colour profile, which we do not
    {"q/rgb24rle24", invalid},    // OS/2 RLE24
    {"q/rgb32-111110", {Outcome::ShowsReference, wideChannels}},
    {"q/rgb32-7187", {Outcome::ShowsReference, wideChannels}},
    {"q/rgb32-xbgr", shows},
    {"q/rgb32fakealpha", shows},
    {"q/rgb32h52", shows},
    {"q/rgba16-1924", {Outcome::ShowsReference, opaqueOnly}},
    {"q/rgba16-4444", {Outcome::ShowsReference, opaqueOnly}},
    {"q/rgba16-5551", {Outcome::ShowsReference, opaqueOnly}},
    {"q/rgba32-1", {Outcome::ShowsReference, opaqueOnly}},
    {"q/rgba32-1010102", {Outcome::ShowsReference, wideOpaqueOnly}},
    {"q/rgba32-2", {Outcome::ShowsReference, opaqueOnly}},
    {"q/rgba32-61754", {Outcome::ShowsReference, wideOpaqueOnly}},
    {"q/rgba32-81284", {Outcome::ShowsReference, wideOpaqueOnly}},
    {"q/rgba32abf", {Outcome::ShowsReference, opaqueOnly}},
    {"q/rgba32h56", {Outcome::ShowsReference, opaqueOnly}},
    {"q/rgba64", invalid},  // 64 bits per pixel
    {"b/badbitcount", invalid},
    {"b/badbitssize", showsPal1},  // the image size field is not trusted
    {"b/baddens1", showsPal1},
    {"b/baddens2", showsPal1},
    {"b/badfilesize", showsPal1},  // neither is the file size field
    {"b/badheadersize", invalid},
    {"b/badpalettesize", {Outcome::CutOff}},  // its colour table would be 1.2 GB
    {"b/badplanes", invalid},
    {"b/badrle", unchecked},  // runs past the row ends and deltas past the picture are dropped
    {"b/badrle4", unchecked},
    {"b/badrle4bis", unchecked},
    {"b/badrle4ter", unchecked},
    {"b/badrlebis", unchecked},
    {"b/badrleter", unchecked},
    {"b/badwidth", invalid},
    {"b/pal8badindex", unchecked},  // indices past the table stay as they are
    {"b/reallybig", invalid},
    {"b/rgb16-880", invalid},  // no blue mask
    {"b/rletopdown", invalid},
    {"b/shortfile", unchecked},  // cut off in its pixels: see CutOffFiles below
};

class ListedSuiteFile : public ::testing::TestWithParam<SuiteFile> {};

TEST_P(ListedSuiteFile, GivesItsListedOutcome)
{
    const SuiteFile& file = GetParam();
    auto listed = outcomes.find(file.name);
    // A file added to the suite without an entry fails here by name instead of passing untested.
    ASSERT_NE(listed, outcomes.end()) << "no outcome listed for " << file.name;
    const Outcome& outcome = listed->second;
    // The loaded picture is thrown away; only whether and how loading fails matters to the first
    // three outcomes.
    auto load = [&] { loadBmpFile(file.path()); };
    switch (outcome.kind) {
    case Outcome::Invalid:
        EXPECT_TRUE(failsWith(load, ErrorKind::InvalidGraphic, messages::invalidBitmap));
        break;
    case Outcome::CutOff:
        EXPECT_TRUE(failsWith(load, ErrorKind::ReadError, messages::streamRead));
        break;
    case Outcome::LoadsUnchecked:
        EXPECT_NO_THROW(load());
        break;
    case Outcome::ShowsReference:
        // References listed with the outcome take the place of those from headers.tsv.
        EXPECT_TRUE(showsOneOf(loadBmpFile(file.path()), outcome.refs.empty() ? file.refs : outcome.refs,
                               outcome.comparison));
        break;
    }
}

// The same test runs over both folders; only the instance prefix differs.
INSTANTIATE_TEST_SUITE_P(Questionable, ListedSuiteFile, ::testing::ValuesIn(suiteFiles("q")), testNameOf);
INSTANTIATE_TEST_SUITE_P(Bad, ListedSuiteFile, ::testing::ValuesIn(suiteFiles("b")), testNameOf);
// Needed because both instantiations are empty when the suite is missing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ListedSuiteFile);

// --- what a picture keeps of its file -----------------------------------------

uint32_t le32(const std::vector<uint8_t>& bytes, size_t offset)
{
    // Reads a little-endian 32-bit field straight from the file bytes, independently of the
    // reader.
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

// Reads the file whole, so tests can both cut it and read its header fields.
std::vector<uint8_t> suiteBytes(const std::string& name)
{
    return readFile(testDataPath("bmpsuite/" + name + ".bmp"));
}

TEST(BmpReader, KeepsWhatTheWriterNeeds)
{
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    auto nonsquare = suiteBytes("g/pal8nonsquare");
    Bitmap picture = readBmp(nonsquare);
    // Offsets 38 and 42 are the horizontal and vertical resolution fields: the 14-byte file header
    // plus their places in the info header.
    EXPECT_EQ(picture.xPelsPerMeter, int32_t(le32(nonsquare, 38)));
    EXPECT_EQ(picture.yPelsPerMeter, int32_t(le32(nonsquare, 42)));
    // Guards the check above it: with equal values, swapped fields would still pass.
    EXPECT_NE(picture.xPelsPerMeter, picture.yPelsPerMeter);
    EXPECT_EQ(picture.header, HeaderKind::Info);
    EXPECT_FALSE(picture.topDown);

    // A 12-byte header is kept as Core so that the picture can be written back the same way.
    EXPECT_EQ(readBmp(suiteBytes("g/pal8os2")).header, HeaderKind::Core);
    Bitmap topDown = readBmp(suiteBytes("g/pal8topdown"));
    EXPECT_TRUE(topDown.topDown);
    Bitmap bottomUp = readBmp(suiteBytes("g/pal8"));
    // The top-down file stores its top row first; the bottom-up one is read through row(0), so
    // equal bytes show that both files give the same top row.
    EXPECT_EQ(0, std::memcmp(topDown.storedRows(), bottomUp.row(0), bottomUp.stride()));

    auto v5 = suiteBytes("g/pal8v5");
    // Offset 14 + 36 is the important-colours field of the info header.
    EXPECT_EQ(readBmp(v5).importantColours, le32(v5, 14 + 36));
    EXPECT_EQ(readBmp(suiteBytes("g/rgb16-565")).masks, (ColourMasks{0xF800, 0x07E0, 0x001F}));
    EXPECT_EQ(readBmp(suiteBytes("g/rgb16")).masks, std::nullopt);
    Bitmap deepWithTable = readBmp(suiteBytes("g/rgb24pal"));
    EXPECT_EQ(deepWithTable.palette.size(), 256u);
    auto rgb24pal = suiteBytes("g/rgb24pal");
    // The colour table starts at 54, just after the 40-byte header, and entry 5 lies 20 bytes into
    // it; its bytes go into the entry in file order.
    EXPECT_EQ(deepWithTable.palette[5], (PaletteEntry{rgb24pal[54 + 20], rgb24pal[55 + 20], rgb24pal[56 + 20], 0}));
}

TEST(BmpReader, AFileThatCannotBeOpenedNamesItsPath)
{
    std::string path = "/nonexistent-folder/picture.bmp";
    // The message must carry the path exactly as given.
    EXPECT_TRUE(failsWith([&] { loadBmpFile(path); }, ErrorKind::OpenFailed, "ﾌｧｲﾙ " + path + " は開けません"));
}

// --- files cut off ------------------------------------------------------------

struct CutCase {
    std::string file;
    // File header, info header, any masks after it and the colour table, in bytes.
    size_t headersAndTable;  // where the pixels start
};

void PrintTo(const CutCase& cut, std::ostream* out)
{
    *out << cut.file;
}

class CutOffFile : public ::testing::TestWithParam<CutCase> {};

// Before the pixels every cut is a read error; inside them the picture
// loads with the bytes present and zero after them.
TEST_P(CutOffFile, IsAReadErrorBeforeThePixelsAndZeroAfterTheCut)
{
    // A cut into the pixels is compared with the whole file's stored rows byte for byte, so these
    // files must hold uncompressed rows.
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    auto bytes = suiteBytes(GetParam().file);
    size_t pixelsStart = GetParam().headersAndTable;
    Bitmap whole = readBmp(bytes);
    // Every cut in the headers and the first pixels, then a sample of the rest.
    auto next = [&](size_t length) { return length < pixelsStart + 64 ? length + 1 : length + 61; };
    // Each cut is a view into the same buffer, so no bytes are copied per length.
    for (size_t length = 0; length < bytes.size(); length = next(length)) {
        std::span<const uint8_t> cut(bytes.data(), length);
        if (length < pixelsStart) {
            // ASSERT stops at the first failing length, so one broken cut does not flood the log.
            ASSERT_TRUE(failsWith([&] { readBmp(cut); }, ErrorKind::ReadError, messages::streamRead))
                << "cut at " << length;
            continue;
        }
        Bitmap picture = readBmp(cut);
        // The bytes of pixel data kept by the cut; they must land at the start of the stored rows
        // unchanged.
        size_t present = length - pixelsStart;
        ASSERT_EQ(0, std::memcmp(picture.storedRows(), whole.storedRows(), present)) << "cut at " << length;
        // All stored bytes after them, row padding included, must be zero.
        std::vector<uint8_t> zeros(picture.pixelBytes() - present, 0);
        ASSERT_EQ(0, std::memcmp(picture.storedRows() + present, zeros.data(), zeros.size())) << "cut at " << length;
    }
}

// Each case gives the pixel offset as a sum of its parts: 14 for the file header, the info header
// size, the masks stored after it, then the table size.
INSTANTIATE_TEST_SUITE_P(
    BmpReader, CutOffFile,
    ::testing::Values(CutCase{"g/rgb16-565pal", 14 + 40 + 12 + 256 * 4},  // masks after the header
                      CutCase{"g/pal8os2", 14 + 12 + 256 * 3},            // core header, 3-byte entries
                      CutCase{"g/pal8v5", 14 + 124 + 252 * 4},            // masks inside the header
                      CutCase{"q/pal8os2v2-16", 14 + 16 + 256 * 4},       // shortest OS/2 2.x header
                      CutCase{"q/rgba32abf", 14 + 40 + 16}),              // four masks
    [](const auto& cut) { return testNameOf({SuiteFile{cut.param.file, {}}, cut.index}); });

// Cut anywhere in its codes, a run-length file shows what it had up to the cut, black beyond.
TEST(BmpReader, RunLengthFilesCutOffShowWhatWasThere)
{
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    for (const char* name : {"g/pal8rle", "g/pal4rle"}) {
        auto bytes = suiteBytes(name);
        // Offset 10 of the file header gives where the run-length codes begin.
        size_t pixelsStart = le32(bytes, 10);
        Bitmap whole = readBmp(bytes);
        // Steps of 7 bytes cut the codes at many positions in a run, a literal or an escape.
        for (size_t length = pixelsStart; length < bytes.size(); length += 7) {
            Bitmap cut = readBmp(std::span<const uint8_t>(bytes.data(), length));
            // Run lengths are expanded into 24-bit colours, so the cut picture is compared three
            // bytes at a time.
            ASSERT_EQ(cut.bitsPerPixel(), 24);
            for (size_t i = 0; i < cut.pixelBytes(); i += 3) {
                const uint8_t* pixel = cut.storedRows() + i;
                // Each pixel is either what the whole file gives or black; a pixel painted with a
                // wrong colour fails.
                ASSERT_TRUE(std::memcmp(pixel, whole.storedRows() + i, 3) == 0 ||
                            (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0))
                    << name << " cut at " << length << ", byte " << i;
            }
        }
        // One byte short of the codes, the cut falls before the pixels and must be a read error,
        // as for uncompressed files.
        EXPECT_TRUE(failsWith([&] { readBmp(std::span<const uint8_t>(bytes.data(), pixelsStart - 1)); },
                              ErrorKind::ReadError, messages::streamRead));
    }
}

// The suite's short file: the bottom 13 rows and 24 pixels of the next are
// there; every other pixel is colour index 0.
TEST(BmpReader, TheSuitesShortFileShowsItsRowsPresentAndIndexZeroElsewhere)
{
    // Loaded from its path, so the same file is also covered by the b/shortfile entry in the
    // outcome map.
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    Bitmap picture = loadBmpFile(testDataPath("bmpsuite/b/shortfile.bmp"));
    RgbaImage expected = testsupport::readWithImageMagick(testDataPath("bmpsuite/ref/pal1.png"));
    auto shortBytes = suiteBytes("b/shortfile");
    // Colour table entry 0 starts at 54 and is stored blue, green, red; it is reordered here to
    // red, green, blue with full alpha.
    const uint8_t indexZero[4] = {shortBytes[56], shortBytes[55], shortBytes[54], 255};
    // Rows count from the top, so everything above row 50, and row 50 from pixel 24 on, is not in
    // the file and must show index 0.
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (y < 50 || (y == 50 && x >= 24))
                std::memcpy(&expected.rgba[(size_t(y) * expected.width + x) * 4], indexZero, 4);
    EXPECT_TRUE(sameColours(expected, coloursOf(picture)));
}

// --- layouts the suite has no file of -------------------------------------------

void put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value)
{
    // Little-endian: the low byte first.
    bytes[offset] = uint8_t(value);
    bytes[offset + 1] = uint8_t(value >> 8);
}

void put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    // Two little-endian halves, the low half first.
    put16(bytes, offset, uint16_t(value));
    put16(bytes, offset + 2, uint16_t(value >> 16));
}

// A BMP file put together field by field.
struct HandMade {
    uint32_t headerSize = 40;
    int32_t width = 2;
    int32_t height = 2;
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    // With 3 masks and a 52-byte header all three fit at offsets 40 to 51; with a 40-byte header
    // all go after it.
    std::vector<uint32_t> masks{};  // inside a header of 52 bytes or more, else right after it
    std::vector<uint8_t> colourTable{};
    std::vector<uint8_t> pixels{};
    // An offset past the end pads the file with zeros up to it; a smaller one only sets the field
    // and the pixels still follow the table.
    std::optional<uint32_t> pixelOffset{};  // else right after the colour table
    // Set to anything but 'M' to break the signature.
    char secondLetter = 'M';

    std::vector<uint8_t> bytes() const
    {
        // Bytes the fields below do not fill stay zero.
        std::vector<uint8_t> header(headerSize, 0);
        std::vector<uint8_t> after;
        // Sizes under 4 have no room for their own size field.
        if (headerSize >= 4)
            put32(header, 0, headerSize);
        // The 12-byte core header has 16-bit width and height, so values above 65535 or negative
        // ones are cut to 16 bits here.
        if (headerSize == 12) {
            put16(header, 4, uint16_t(width));
            put16(header, 6, uint16_t(height));
            put16(header, 8, planes);
            put16(header, 10, bitsPerPixel);
        } else if (headerSize >= 16) {
            put32(header, 4, uint32_t(width));
            put32(header, 8, uint32_t(height));
            put16(header, 12, planes);
            put16(header, 14, bitsPerPixel);
            // Compression and colours used are written only when the colours-used field at 32 to
            // 35 fits; a 20-byte header keeps compression 0 from the zero fill.
            if (headerSize >= 36) {
                put32(header, 16, compression);
                put32(header, 32, coloursUsed);
            }
        }
        for (size_t i = 0; i < masks.size(); ++i) {
            // A mask goes inside only while its four bytes end within the header; masks that do
            // not fit follow the header.
            if (headerSize >= 52 && 40 + 4 * i + 4 <= headerSize) {
                put32(header, 40 + 4 * i, masks[i]);
            } else {
                after.resize(after.size() + 4);
                put32(after, after.size() - 4, masks[i]);
            }
        }
        std::vector<uint8_t> file(14, 0);
        file[0] = 'B';
        file[1] = uint8_t(secondLetter);
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), after.begin(), after.end());
        file.insert(file.end(), colourTable.begin(), colourTable.end());
        // The offset field is set before the padding and the pixels are added.
        put32(file, 10, pixelOffset.value_or(uint32_t(file.size())));
        if (pixelOffset && *pixelOffset > file.size())
            file.resize(*pixelOffset, 0);
        file.insert(file.end(), pixels.begin(), pixels.end());
        // Written last so that the file size field counts the padding and the pixels.
        put32(file, 2, uint32_t(file.size()));
        return file;
    }
};

struct Refusal {
    std::string what;
    HandMade file;
    // Compared with the reason the reader's error carries, so each entry proves which check fired.
    std::string reason;  // the check that refused it, for logs
    ErrorKind kind = ErrorKind::InvalidGraphic;
};

HandMade withMasks(uint16_t bitsPerPixel, std::vector<uint32_t> masks)
{
    HandMade file;
    file.bitsPerPixel = bitsPerPixel;
    // Compression 3 selects bit fields; the masks are placed by HandMade::bytes.
    file.compression = 3;
    file.masks = std::move(masks);
    return file;
}

HandMade sized(int32_t width, int32_t height, uint16_t bitsPerPixel, uint32_t compression = 0)
{
    HandMade file;
    file.width = width;
    file.height = height;
    file.bitsPerPixel = bitsPerPixel;
    // Every hand-made file gets no pixels, so a file the reader accepted would be cut off in its
    // pixels.
    file.compression = compression;
    return file;
}

TEST(BmpReader, RefusesWhatItCannotMakeWithTheRightMessageAndReason)
{
    HandMade notBm;
    notBm.secondLetter = 'A';
    HandMade noPlanes;
    noPlanes.planes = 0;
    HandMade huffman = sized(2, 2, 1, 3);
    // A 64-byte header marks OS/2 2.x, where compression 3 on 1 bit is refused rather than read as
    // bit fields.
    huffman.headerSize = 64;
    HandMade hugeTable = sized(2, 2, 8);
    // The largest count: the reader must find the file too short instead of trying to reserve the
    // table.
    hugeTable.coloursUsed = 0xFFFFFFFF;
    // Bit fields on 16 bits with no masks given: the file ends where they should be.
    HandMade masksMissing = sized(2, 2, 16, 3);
    auto header = [](uint32_t size) {
        HandMade file;
        file.headerSize = size;
        return file;
    };
    const std::string badMasks = "colour masks broken, overlapping or wider than the pixel";
    const std::vector<Refusal> refusals = {
        {"not BM", notBm, "no BM signature"},
        {"planes 0", noPlanes, "0 planes"},
        {"2 bits", sized(2, 2, 2), "2 bits per pixel"},
        {"0 bits", sized(2, 2, 0), "0 bits per pixel"},
        {"64 bits", sized(2, 2, 64), "64 bits per pixel"},
        {"bit fields on 24 bits", withMasks(24, {0xFF0000, 0xFF00, 0xFF}), "compression 3 at 24 bits"},
        {"RLE8 on 4 bits", sized(2, 2, 4, 1), "compression 1 at 4 bits"},
        {"RLE4 on 8 bits", sized(2, 2, 8, 2), "compression 2 at 8 bits"},
        {"JPEG inside", sized(2, 2, 24, 4), "compression 4 at 24 bits"},
        {"PNG inside", sized(2, 2, 24, 5), "compression 5 at 24 bits"},
        {"unknown compression", sized(2, 2, 24, 7), "compression 7 at 24 bits"},
        {"OS/2 Huffman coding", huffman, "compression 3 at 1 bits"},
        {"header of 8 bytes", header(8), "no info header is 8 bytes long"},
        {"header of 66 bytes", header(66), "no info header is 66 bytes long"},
        {"header of 200 bytes", header(200), "no info header is 200 bytes long"},
        {"width 0", sized(0, 2, 24), "a width of 0 and a height of 2"},
        {"negative width", sized(-2, 2, 24), "a width of -2 and a height of 2"},
        {"height 0", sized(2, 0, 24), "a width of 2 and a height of 0"},
        {"lowest height", sized(2, INT32_MIN, 24), "2 x 2147483648 beyond the largest side"},
        {"top-down run lengths", sized(2, -2, 8, 1), "run-length rows top down"},
        {"wider than 65535", sized(65536, 1, 1), "65536 x 1 beyond the largest side"},
        {"higher than 65535", sized(1, -65536, 1), "1 x 65536 beyond the largest side"},
        {"over 2^30 bytes of pixels", sized(16384, 16385, 32), "16384 x 16385 at 32 bits beyond the largest picture"},
        {"run lengths over 2^30 bytes once expanded", sized(20000, 20000, 8, 1),
         "20000 x 20000 at 24 bits beyond the largest picture"},
        {"overlapping masks", withMasks(16, {0xF800, 0x0FE0, 0x001F}), badMasks},
        {"mask with a gap", withMasks(16, {0xF800, 0x07E0, 0x0015}), badMasks},
        {"no blue mask", withMasks(32, {0xFF0000, 0xFF00, 0}), badMasks},
        {"mask beyond 16 bits", withMasks(16, {0x1F0000, 0x07E0, 0x001F}), badMasks},
        {"cut off in the masks", masksMissing, "the file ends inside the colour masks", ErrorKind::ReadError},
        {"colour table larger than the file", hugeTable, "the file ends inside the colour table",
         ErrorKind::ReadError},
    };
    // Each entry's message follows from its kind: invalid-bitmap for InvalidGraphic, stream-read
    // for ReadError.
    for (const auto& refusal : refusals) {
        auto bytes = refusal.file.bytes();
        std::string_view message =
            refusal.kind == ErrorKind::InvalidGraphic ? messages::invalidBitmap : messages::streamRead;
        // The entry's description is printed on failure so the failing case can be found.
        EXPECT_TRUE(failsWith([&] { readBmp(bytes); }, refusal.kind, message, refusal.reason)) << refusal.what;
    }
}

TEST(BmpReader, LoadsPicturesRightAtTheBounds)
{
    // The largest accepted sides, 65535, and 16384 x 16384 at 4 bytes, exactly 2^30 bytes; one
    // more row or column in the cases above is refused.
    for (const HandMade& file : {sized(65535, 1, 24), sized(1, -65535, 24), sized(16384, 16384, 32)}) {
        Bitmap picture = readBmp(file.bytes());
        EXPECT_EQ(picture.width(), file.width);
        // A negative height means rows top down, and the picture reports its magnitude.
        EXPECT_EQ(picture.height(), std::abs(file.height));
    }
}

TEST(BmpReader, ReadsMasksWhereverTheHeaderKeepsThem)
{
    const ColourMasks rgb565{0xF800, 0x07E0, 0x001F};
    // Compression 6 on a 40-byte header puts four masks after the header.
    HandMade alphaBitFields = withMasks(16, {0xF800, 0x07E0, 0x001F, 0});
    alphaBitFields.compression = 6;
    HandMade v2 = withMasks(16, {0xF800, 0x07E0, 0x001F});
    v2.headerSize = 52;
    HandMade v3 = withMasks(16, {0xF800, 0x07E0, 0x001F, 0});
    v3.headerSize = 56;
    HandMade v5 = withMasks(16, {0xF800, 0x07E0, 0x001F, 0});
    v5.headerSize = 124;
    // Each file gets the same one-entry table and pixels, so only where the masks are stored
    // differs.
    for (HandMade& file : {std::ref(alphaBitFields), std::ref(v2), std::ref(v3), std::ref(v5)}) {
        file.coloursUsed = 1;
        file.colourTable = {1, 2, 3, 0};
        // Rows of two 16-bit pixels are 4 bytes with no padding; the first stored row is the
        // bottom one, holding 0xF81F then 0x07E0.
        file.pixels = {0x1F, 0xF8, 0xE0, 0x07, 0, 0, 0, 0, 0, 0, 0, 0};
        Bitmap picture = readBmp(file.bytes());
        EXPECT_EQ(picture.masks, rgb565) << file.headerSize;
        EXPECT_EQ(picture.palette, (std::vector<PaletteEntry>{{1, 2, 3, 0}})) << file.headerSize;
        // Row 1 is the bottom row, and byte 1 is the high byte of 0xF81F; it is found only if the
        // reader skipped both the masks and the table.
        EXPECT_EQ(picture.row(1)[1], 0xF8) << file.headerSize;
    }
    HandMade v5WithoutBitFields = v5;
    v5WithoutBitFields.compression = 0;
    // Without bit-field compression, masks stored inside a header are not kept.
    EXPECT_EQ(readBmp(v5WithoutBitFields.bytes()).masks, std::nullopt);
}

TEST(BmpReader, FindsThePixelsWhereTheFileHeaderSaysUnlessThatIsInsideTheHeaders)
{
    HandMade file = sized(1, 1, 8);
    file.coloursUsed = 2;
    file.colourTable = {10, 20, 30, 0, 40, 50, 60, 0};
    file.pixels = {1, 0, 0, 0};
    // An offset of 0 lies inside the headers, so the reader must take the pixels from right after
    // the table.
    file.pixelOffset = 0;
    EXPECT_EQ(readBmp(file.bytes()).row(0)[0], 1);

    file.pixels.clear();
    // The file is 62 bytes before padding, so zeros fill it up to 200 and the pixels would start
    // at its end.
    file.pixelOffset = 200;  // the end of the file: no pixels at all
    Bitmap empty = readBmp(file.bytes());
    // A missing pixel reads as zero, and the colour table read before it is kept.
    EXPECT_EQ(empty.row(0)[0], 0);
    EXPECT_EQ(empty.palette.size(), 2u);

    HandMade os2 = sized(1, 1, 8);
    // Too short for colours used, so an 8-bit picture takes a full 256-entry table of 4-byte
    // entries.
    os2.headerSize = 20;  // up to the compression field
    os2.colourTable.assign(256 * 4, 7);
    os2.pixels = {9, 0, 0, 0};
    Bitmap picture = readBmp(os2.bytes());
    EXPECT_EQ(picture.palette.size(), 256u);
    EXPECT_EQ(picture.row(0)[0], 9);
    // Only a 12-byte header counts as Core; longer OS/2 headers are Info.
    EXPECT_EQ(picture.header, HeaderKind::Info);
}

// --- run lengths ------------------------------------------------------------------

// Black is where no code paints; what runs past a row's end or the top is dropped.
TEST(BmpReader, ExpandsRunLengthsIntoColoursClippedToThePicture)
{
    // 4 x 3 pixels, 8 bits, compression 1.
    HandMade rle8 = sized(4, 3, 8, 1);
    rle8.coloursUsed = 3;
    rle8.colourTable = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};  // red, green, blue
    rle8.pixels = {
        6, 1,           // bottom row: six green pixels, the last two beyond the row
        0, 0,           // end of line
        0, 3, 2, 7, 0, 0,  // literal blue, index 7 (not in the table: black), red; padded
        0, 0,           // end of line: the top row
        0, 2, 2, 0,     // move two right
        2, 1,           // two green pixels
        0, 2, 0, 5,     // move up past the top: nothing more is painted
        9, 2,
        0, 1,           // end of picture
    };
    // Rows are filled bottom up, as the codes are traced in the comments above.
    RgbaImage seen = coloursOf(readBmp(rle8.bytes()));
    const std::vector<std::vector<int>> expected = {
        // rows top to bottom, one colour code a pixel: 0 black, 1 red, 2 green, 3 blue
        {0, 0, 2, 2},
        {3, 0, 1, 0},
        {2, 2, 2, 2},
    };
    // Red, green and blue as coloursOf gives them, indexed by the codes in expected.
    const uint8_t colours[4][3] = {{0, 0, 0}, {0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(0, std::memcmp(seen.at(x, y).data(), colours[expected[y][x]], 3)) << x << "," << y;
}

TEST(BmpReader, ExpandsFourBitRunsHighNibbleFirst)
{
    // 5 x 1 pixels, 4 bits, compression 2.
    HandMade rle4 = sized(5, 1, 4, 2);
    rle4.coloursUsed = 3;
    rle4.colourTable = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};  // red, green, blue
    // The run 3, 0x01 alternates the nibbles 0, 1, 0; the literal of 3 takes the nibbles 2, 1, 0
    // from two bytes, and its third pixel would be column 5, past the row.
    rle4.pixels = {3, 0x01, 0, 3, 0x21, 0x00, 0, 1};  // red green red, then literal blue green and red beyond
    RgbaImage seen = coloursOf(readBmp(rle4.bytes()));
    // Columns 0 to 4: red, green, red, blue, green.
    const uint8_t expected[5][3] = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0xFF, 0, 0}, {0, 0, 0xFF}, {0, 0xFF, 0}};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(0, std::memcmp(seen.at(x, 0).data(), expected[x], 3)) << x;
}

}  // namespace
