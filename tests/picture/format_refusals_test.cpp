// Hostile and damaged files for the PNG, WebP, TIFF, GIF, HEIF and JPEG XL readers:
// each is refused with the program's own message, pictures beyond the
// bounds before anything is allocated for them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <cstdlib>
#include <string>

#include "jpeg_oracle.h"
#include "picture/PictureFiles.h"
#include "testsupport.h"

using oracle::commandOutput;
using oracle::readBytes;
using oracle::shellQuoted;
using oracle::writeBytes;
using picture::ErrorKind;
using Bytes = std::vector<uint8_t>;

namespace {

std::string formatFile(const std::string& name)
{
    return std::string(PICTRIM_FORMAT_FILES) + "/" + name;
}

void putBigEndian(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void putChunk(Bytes& png, const char* type, const Bytes& data)
{
    putBigEndian(png, uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    putBigEndian(png, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A PNG declaring a picture of the given size whose data holds rows of one
// value: a few kilobytes that would inflate to gigabytes.
Bytes pngDeclaring(uint32_t width, uint32_t height, uint8_t colourType)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    putChunk(png, "IHDR", header);
    Bytes rows(size_t(width) * 3 * 64 + 64, 0);
    Bytes compressed(compressBound(uLong(rows.size())));
    uLongf size = compressed.size();
    compress(compressed.data(), &size, rows.data(), uLong(rows.size()));
    compressed.resize(size);
    putChunk(png, "IDAT", compressed);
    putChunk(png, "IEND", {});
    return png;
}

// The byte at the given offset from the start of the first chunk of this type, changed.
Bytes withByteChanged(Bytes file, const std::string& marker, ptrdiff_t offset)
{
    auto at = std::search(file.begin(), file.end(), marker.begin(), marker.end());
    EXPECT_NE(at, file.end()) << marker;
    at[offset] ^= 0x55;
    return file;
}

// The WebP file with an extended header declaring a canvas of this size in front of its picture.
Bytes webpDeclaring(uint32_t width, uint32_t height)
{
    Bytes lossless = readBytes(formatFile("webp-lossless-alpha.webp"));
    Bytes header = {'V', 'P', '8', 'X', 10, 0, 0, 0, 0x10, 0, 0, 0};
    for (uint32_t side : {width - 1, height - 1})
        header.insert(header.end(), {uint8_t(side), uint8_t(side >> 8), uint8_t(side >> 16)});
    Bytes webp(lossless.begin(), lossless.begin() + 12);
    webp.insert(webp.end(), header.begin(), header.end());
    webp.insert(webp.end(), lossless.begin() + 12, lossless.end());
    const uint32_t riffSize = uint32_t(webp.size() - 8);
    for (int i = 0; i < 4; ++i)
        webp[4 + size_t(i)] = uint8_t(riffSize >> (8 * i));
    return webp;
}

// The animation with its extended header declaring a canvas of this size.
Bytes animationOnACanvasOf(uint32_t width, uint32_t height)
{
    Bytes webp = readBytes(formatFile("webp-animated.webp"));
    size_t at = 12 + 8 + 4;  // the canvas's sides in the extended header
    for (uint32_t side : {width - 1, height - 1})
        for (int i = 0; i < 3; ++i)
            webp[at++] = uint8_t(side >> (8 * i));
    return webp;
}

// A GIF whose screen and first image are of this size, with a colour table.
Bytes gifDeclaring(uint16_t width, uint16_t height)
{
    const uint8_t w0 = uint8_t(width), w1 = uint8_t(width >> 8), h0 = uint8_t(height), h1 = uint8_t(height >> 8);
    return {'G', 'I', 'F', '8', '9', 'a', w0, w1, h0, h1, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
            ',', 0, 0, 0, 0, w0, w1, h0, h1, 0, 2, 2, 0x4C, 0x01, 0, ';'};
}

Bytes tiffDeclaring(uint32_t width, uint32_t height)
{
    oracle::TempFolder folder;
    std::string path = folder.file("big.tif");
    writeBytes(path, readBytes(formatFile("tiff-strip-lzw.tif")));
    commandOutput("tiffset -s 256 " + std::to_string(width) + " " + shellQuoted(path) + " && tiffset -s 257 " +
                  std::to_string(height) + " " + shellQuoted(path));
    return readBytes(path);
}

// The HEIF file with the size of every picture property set to this.
Bytes heifDeclaring(uint32_t width, uint32_t height)
{
    Bytes heif = readBytes(formatFile("heic-photo.heic"));
    const std::string ispe = "ispe";
    for (auto at = heif.begin(); (at = std::search(at, heif.end(), ispe.begin(), ispe.end())) != heif.end(); ++at) {
        Bytes size;
        putBigEndian(size, width);
        putBigEndian(size, height);
        std::copy(size.begin(), size.end(), at + 8);
    }
    return heif;
}

// The picture with alpha, made of tiles, its tile grid's descriptor (in the
// file's item data) saying the tiles make a canvas of this size.
Bytes heifGridDeclaring(uint16_t width, uint16_t height)
{
    Bytes heif = readBytes(formatFile("heic-alpha.heic"));
    const std::string idat = "idat";
    auto grid = std::search(heif.begin(), heif.end(), idat.begin(), idat.end()) + 4;
    EXPECT_EQ(grid[0], 0) << "a grid descriptor of 16-bit sizes";
    for (uint16_t side : {width, height}) {
        grid[4] = uint8_t(side >> 8);
        grid[5] = uint8_t(side);
        grid += 2;
    }
    return heif;
}

// A bare JPEG XL code stream whose header declares a square picture of this
// side with default metadata, and no more.
Bytes jxlDeclaring(uint32_t side)
{
    Bytes jxl = {0xFF, 0x0A};
    uint64_t bits = 0;
    int count = 0;
    auto put = [&](uint64_t value, int width) {  // bits go in from the lowest of each byte
        bits |= value << count;
        count += width;
    };
    put(0, 1);         // a size not given in eighths
    put(3, 2);         // the height in 30 bits
    put(side - 1, 30);
    put(1, 3);         // the width is the height
    put(1, 1);         // all metadata as its defaults
    for (; count > 0; count -= 8, bits >>= 8)
        jxl.push_back(uint8_t(bits));
    return jxl;
}

struct Refusal {
    std::string name;
    std::string extension;
    std::function<Bytes()> bytes;
    ErrorKind kind;
};

void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.name;
}

std::string_view messageOf(ErrorKind kind)
{
    return kind == ErrorKind::ReadError ? picture::messages::streamRead : picture::messages::invalidBitmap;
}

const Refusal refusals[] = {
    {"PNG declaring 60000 x 60000", "png", [] { return pngDeclaring(60000, 60000, 2); }, ErrorKind::InvalidGraphic},
    {"PNG declaring 30000 x 30000 RGB", "png", [] { return pngDeclaring(30000, 30000, 2); }, ErrorKind::InvalidGraphic},
    {"PNG declaring 70000 x 1", "png", [] { return pngDeclaring(70000, 1, 0); }, ErrorKind::InvalidGraphic},
    {"PNG with a wrong header checksum", "png",
     [] { return withByteChanged(readBytes(formatFile("png-rgb8.png")), "IHDR", 4 + 13); }, ErrorKind::InvalidGraphic},
    {"PNG with a wrong data checksum", "png",
     [] {
         Bytes png = readBytes(formatFile("png-rgb8.png"));
         const std::string idat = "IDAT";
         auto at = std::search(png.begin(), png.end(), idat.begin(), idat.end());
         const uint32_t length = uint32_t(at[-4]) << 24 | uint32_t(at[-3]) << 16 | uint32_t(at[-2]) << 8 | at[-1];
         at[4 + length] ^= 0x55;
         return png;
     },
     ErrorKind::InvalidGraphic},
    {"WebP canvas of 60000 x 60000", "webp", [] { return webpDeclaring(60000, 60000); }, ErrorKind::InvalidGraphic},
    {"WebP animation on a canvas of 60000 x 60000", "webp", [] { return animationOnACanvasOf(60000, 60000); },
     ErrorKind::InvalidGraphic},
    {"GIF of 65535 x 65535", "gif", [] { return gifDeclaring(65535, 65535); }, ErrorKind::InvalidGraphic},
    {"GIF of 0 x 5", "gif", [] { return gifDeclaring(0, 5); }, ErrorKind::InvalidGraphic},
    {"TIFF declaring 60000 x 60000", "tif", [] { return tiffDeclaring(60000, 60000); }, ErrorKind::InvalidGraphic},
    {"HEIC declaring 60000 x 60000", "heic", [] { return heifDeclaring(60000, 60000); }, ErrorKind::InvalidGraphic},
    {"HEIC declaring 70000 x 70000", "heic", [] { return heifDeclaring(70000, 70000); }, ErrorKind::InvalidGraphic},
    {"HEIC whose tiles claim a canvas of 30000 x 30000", "heic", [] { return heifGridDeclaring(30000, 30000); },
     ErrorKind::InvalidGraphic},
    {"JPEG XL declaring 60000 x 60000", "jxl", [] { return jxlDeclaring(60000); }, ErrorKind::InvalidGraphic},
    {"JPEG XL declaring 70000 x 70000", "jxl", [] { return jxlDeclaring(70000); }, ErrorKind::InvalidGraphic},
    {"JPEG XL header alone", "jxl", [] { return jxlDeclaring(100); }, ErrorKind::ReadError},
    {"JPEG XL with a damaged header", "jxl",
     [] {
         Bytes jxl = readBytes(formatFile("jxl-lossy.jxl"));
         std::fill(jxl.begin() + 2, jxl.begin() + 12, 0xFF);
         return jxl;
     },
     ErrorKind::InvalidGraphic},
};

class Refused : public ::testing::TestWithParam<Refusal> {};

// The most memory the program held while it ran, its output passed over.
long peakKilobytesOf(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = ::posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    EXPECT_EQ(spawned, 0) << arguments[0];
    int status = 0;
    struct rusage usage{};
    if (spawned != 0 || ::wait4(child, &status, 0, &usage) != child)
        return -1;
    return usage.ru_maxrss;
}

TEST_P(Refused, WithTheProgramsMessage)
{
    oracle::TempFolder folder;
    const Refusal& r = GetParam();
    std::string path = folder.file("hostile." + r.extension);
    writeBytes(path, r.bytes());
    EXPECT_TRUE(testsupport::failsWith([&] { picture::openPictureFile(path); }, r.kind, messageOf(r.kind)));
    try {
        picture::openPictureFile(path);
    } catch (const picture::Error& error) {
        EXPECT_FALSE(error.reason().empty()) << "refused without saying which check refused it";
    }
#ifdef PICTRIM_CUT
    // The command-line program in little memory: a reader that allocated
    // before checking the size would run out of memory instead. Under the
    // sanitizers only the message is checked, as they need the address space.
    std::string limit = testsupport::addressSanitized ? "" : "prlimit --as=" + std::to_string(300 << 20) + " ";
    std::string command = limit + "'" + PICTRIM_CUT + "' " + shellQuoted(path) + " " +
                          shellQuoted(folder.file("out.bmp")) + " 2>&1";
    // Debian's libjxl writes its own notes of a failure to the error
    // output before the program's message; passed over here.
    std::vector<uint8_t> said = commandOutput(command + " | grep -v JXL_FAILURE; true");
    EXPECT_EQ(std::string(said.begin(), said.end()),
              "pictrim-cut: " + path + ": " + std::string(messageOf(r.kind)) + "\n");
    // Without a limit a library could fill the memory it is given and
    // still refuse in the end.
    EXPECT_LT(peakKilobytesOf({PICTRIM_CUT, path, folder.file("out.bmp")}), 300 << 10);
#endif
}

INSTANTIATE_TEST_SUITE_P(Files, Refused, ::testing::ValuesIn(refusals));

// Every file cut short, at a tenth, a quarter, half and three quarters.
TEST(Truncated, FilesAreRefusedAsCutShort)
{
    oracle::TempFolder folder;
    for (const char* name : {"png-rgb8.png", "png-rgb-interlaced.png", "webp-lossy.webp", "webp-lossless-alpha.webp",
                             "tiff-strip-lzw.tif", "tiff-tile-deflate.tif", "tiff-palette.tif", "gif-opaque.gif",
                             "gif-interlaced.gif", "heic-photo.heic", "jxl-lossy.jxl", "jxl-from-jpeg-turned.jxl"}) {
        Bytes whole = readBytes(formatFile(name));
        for (double part : {0.1, 0.25, 0.5, 0.75}) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(part));
            std::string path = folder.file(std::string("cut-") + name);
            writeBytes(path, Bytes(whole.begin(), whole.begin() + ptrdiff_t(double(whole.size()) * part)));
            EXPECT_TRUE(testsupport::failsWith([&] { picture::openPictureFile(path); }, ErrorKind::ReadError,
                                               picture::messages::streamRead));
        }
    }
}

// --- files far larger than their pictures -------------------------------------

void putLittleEndian(Bytes& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

constexpr uint32_t hole = 256u << 20;

// A file made of some bytes, a hole of nothing, then some bytes again.
struct Holey {
    std::string name;
    std::function<std::pair<Bytes, Bytes>()> around;  // the bytes before and after the hole
    std::optional<std::string> sameAs;  // the file it opens as, else refused as invalid
    std::string extension = "webp";
};

void PrintTo(const Holey& h, std::ostream* out)
{
    *out << h.name;
}

// The picture chunk of a simple WebP file, saying it is as long as itself
// and the hole after it.
std::pair<Bytes, Bytes> webpWithAPictureChunkOverAHole(const std::string& file)
{
    Bytes webp = readBytes(formatFile(file));
    const uint32_t size = uint32_t(webp.size()) - 20 + hole;
    putLittleEndian(webp, 4, size + 12);
    putLittleEndian(webp, 16, size);
    return {webp, {}};
}

// The lossless picture with alpha behind an extended header and a colour
// profile that is all hole.
std::pair<Bytes, Bytes> webpAfterAHoleOfAProfile()
{
    const Bytes lossless = readBytes(formatFile("webp-lossless-alpha.webp"));
    Bytes before(lossless.begin(), lossless.begin() + 12);
    Bytes headers = {'V', 'P', '8', 'X', 10, 0, 0, 0, 0x30, 0, 0, 0, 36, 0, 0, 22, 0, 0,
                     'I', 'C', 'C', 'P', 0, 0, 0, 0};
    putLittleEndian(headers, 22, hole);
    before.insert(before.end(), headers.begin(), headers.end());
    putLittleEndian(before, 4, uint32_t(lossless.size() - 8 + headers.size() + hole));
    return {before, Bytes(lossless.begin() + 12, lossless.end())};
}

const Holey holeyFiles[] = {
    {"nothing but a hole", [] { return std::pair<Bytes, Bytes>(); }, std::nullopt},
    {"a RIFF header counting 4 GiB, then a hole",
     [] { return std::pair<Bytes, Bytes>({'R', 'I', 'F', 'F', 0xF0, 0xFF, 0xFF, 0xFF, 'W', 'E', 'B', 'P'}, {}); },
     std::nullopt},
    {"a lossless picture chunk reaching over a hole",
     [] { return webpWithAPictureChunkOverAHole("webp-lossless-alpha.webp"); }, "webp-lossless-alpha.webp"},
    {"a lossy picture chunk reaching over a hole", [] { return webpWithAPictureChunkOverAHole("webp-lossy.webp"); },
     "webp-lossy.webp"},
    {"a colour profile of a hole before the picture", webpAfterAHoleOfAProfile, "webp-lossless-alpha.webp"},
};

class LargerThanItsPicture : public ::testing::TestWithParam<Holey> {};

// A file mostly empty (a damaged disk, a hostile file) costs no more than its
// picture: it is refused, or it opens as the file without the hole opens,
// after reading a few megabytes at most.
TEST_P(LargerThanItsPicture, ReadsOnlyWhatThePictureCanNeed)
{
    const Holey& h = GetParam();
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("holey." + h.extension);
    const auto [before, after] = h.around();
    writeBytes(path, before);
    std::filesystem::resize_file(path, before.size() + hole);
    std::ofstream(path, std::ios::binary | std::ios::app).write(reinterpret_cast<const char*>(after.data()),
                                                                 std::streamsize(after.size()));

    const testsupport::ReadCount reads = testsupport::readsSoFar();
    if (h.sameAs) {
        picture::Bitmap opened = picture::openPictureFile(path);
        EXPECT_TRUE(testsupport::sameColours(testsupport::coloursOf(picture::openPictureFile(formatFile(*h.sameAs))),
                                             testsupport::coloursOf(opened)));
    } else {
        EXPECT_TRUE(testsupport::failsWith([&] { picture::openPictureFile(path); }, ErrorKind::InvalidGraphic,
                                           picture::messages::invalidBitmap));
    }
    EXPECT_LT(testsupport::readsSoFar().bytes - reads.bytes, hole / 8);
}

INSTANTIATE_TEST_SUITE_P(WebP, LargerThanItsPicture, ::testing::ValuesIn(holeyFiles));

const Holey holeyJpegXl[] = {
    {"a JPEG XL picture before a hole",
     [] { return std::pair<Bytes, Bytes>(readBytes(formatFile("jxl-lossy.jxl")), {}); }, "jxl-lossy.jxl", "jxl"},
    {"nothing but a hole", [] { return std::pair<Bytes, Bytes>(); }, std::nullopt, "jxl"},
};

INSTANTIATE_TEST_SUITE_P(JpegXl, LargerThanItsPicture, ::testing::ValuesIn(holeyJpegXl));

}  // namespace
