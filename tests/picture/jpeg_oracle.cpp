/*
 * Reads and writes whole files as bytes, runs shell commands through popen to collect what djpeg,
 * cjpeg and ImageMagick print, and parses the PNM and 8-bit BMP they emit without the program's
 * own decoders. djpegPnm writes the JPEG into the folder, runs djpeg with warnings allowed and
 * hands the output to parsePnm. cjpegAsSaved writes the sRGB profile into the folder before
 * returning its command line, so that line only works while the folder lives. Every file written
 * into the folder has a fixed name and is overwritten by the next call.
 */
#include "jpeg_oracle.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "picture/SrgbProfile.h"

namespace fs = std::filesystem;

namespace oracle {

std::vector<uint8_t> readBytes(const fs::path& path)
{
    // A missing or unreadable file leaves the stream failed, so both iterators meet at once and
    // the result is empty rather than an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, std::span<const uint8_t> bytes)
{
    // Opening truncates an existing file, so a shorter write keeps none of the old bytes.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> commandOutput(const std::string& command, bool warningsAllowed)
{
    std::vector<uint8_t> output;
    // The command goes through the shell, so the quoting and redirections such as 2>/dev/null
    // inside it take effect.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    uint8_t chunk[1 << 16];
    size_t n;
    // fread returns 0 at the end of the pipe, which ends the loop; the output grows 64 KiB at most
    // per pass.
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.insert(output.end(), chunk, chunk + n);
    // pclose waits for the command and returns its wait status; a command killed by a signal fails
    // WIFEXITED and never counts as finished.
    int status = ::pclose(pipe);
    bool finished = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || (warningsAllowed && WEXITSTATUS(status) == 2));
    EXPECT_TRUE(finished) << command << " ended with status " << status;
    // The output is returned even after a failed status, so the caller's own comparison still runs
    // and reports.
    return output;
}

std::string shellQuoted(const fs::path& path)
{
    // Single quotes keep a path with spaces one shell word.
    return "'" + path.string() + "'";
}

namespace {

std::string nextToken(const std::vector<uint8_t>& bytes, size_t& at)
{
    std::string token;
    while (at < bytes.size() && std::isspace(bytes[at]))
        ++at;
    while (at < bytes.size() && !std::isspace(bytes[at]))
        token += char(bytes[at++]);
    // Past the last byte the token comes back empty.
    return token;
}

uint32_t littleEndian(const std::vector<uint8_t>& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint32_t(bytes.at(at + i)) << (8 * i);
    return value;
}

}  // namespace

Pnm parsePnm(const std::vector<uint8_t>& bytes)
{
    size_t at = 0;
    Pnm pnm;
    std::string magic = nextToken(bytes, at);
    // Any magic other than P6, P5 included, is taken as one channel.
    pnm.channels = magic == "P6" ? 3 : 1;
    // An empty token from a truncated header makes std::stoi throw std::invalid_argument.
    pnm.width = std::stoi(nextToken(bytes, at));
    pnm.height = std::stoi(nextToken(bytes, at));
    EXPECT_EQ(nextToken(bytes, at), "255");
    ++at;  // the single white-space byte before the pixels
    pnm.pixels.assign(bytes.begin() + ptrdiff_t(at), bytes.end());
    // A 3 by 2 P6 must leave exactly 18 bytes after the header.
    EXPECT_EQ(pnm.pixels.size(), size_t(pnm.width) * pnm.height * pnm.channels);
    return pnm;
}

IndexedBmp parseIndexedBmp(const std::vector<uint8_t>& bytes)
{
    IndexedBmp bmp;
    // Fields at the BMP header offsets: 10 pixel data offset, 14 info header size, 18 width, 22
    // height, 28 bits per pixel, 46 colours used.
    uint32_t pixelOffset = littleEndian(bytes, 10, 4);
    uint32_t headerSize = littleEndian(bytes, 14, 4);
    bmp.width = int(littleEndian(bytes, 18, 4));
    bmp.height = int(littleEndian(bytes, 22, 4));
    EXPECT_EQ(littleEndian(bytes, 28, 2), 8u);
    uint32_t colours = littleEndian(bytes, 46, 4);
    for (uint32_t i = 0; i < colours; ++i) {
        // The palette starts after the 14-byte file header and the info header; entries are copied
        // four bytes each in file order, as many as the header counts.
        size_t entry = 14 + headerSize + 4 * i;
        bmp.palette.push_back({bytes.at(entry), bytes.at(entry + 1), bytes.at(entry + 2), bytes.at(entry + 3)});
    }
    // Rows are padded to four bytes: a width of 227 gives a stride of 228.
    size_t stride = (size_t(bmp.width) + 3) / 4 * 4;
    // The height is taken as a bottom-up count, so the last row in the file is the top one and
    // walking y down puts the top row first.
    for (int y = bmp.height - 1; y >= 0; --y) {
        auto row = bytes.begin() + ptrdiff_t(pixelOffset + y * stride);
        bmp.indices.insert(bmp.indices.end(), row, row + bmp.width);
    }
    return bmp;
}

Pnm djpegPnm(const TempFolder& folder, std::span<const uint8_t> jpeg)
{
    fs::path input = folder / "djpeg-input.jpg";
    writeBytes(input, jpeg);
    return parsePnm(commandOutput("djpeg -pnm " + shellQuoted(input) + " 2>/dev/null", true));
}

std::string cjpegAsSaved(const TempFolder& folder)
{
    fs::path profile = folder / "saved-files-srgb.icc";
    // The profile is rewritten on each call, so every command line points at current bytes.
    writeBytes(profile, picture::srgbProfile());
    return "cjpeg -quality 90 -icc " + shellQuoted(profile);
}

std::vector<uint8_t> ppmOf(const picture::Bitmap& picture)
{
    std::ostringstream header;
    // The header reads, for example, "P6\n227 149\n255\n".
    header << "P6\n" << picture.width() << " " << picture.height() << "\n255\n";
    std::string text = header.str();
    std::vector<uint8_t> ppm(text.begin(), text.end());
    for (int32_t y = 0; y < picture.height(); ++y) {
        const uint8_t* row = picture.row(y);
        for (int32_t x = 0; x < picture.width(); ++x) {
            if (picture.bitsPerPixel() == 8) {
                // palette.at throws on an index past the palette; every depth other than 8 is read
                // as three bytes per pixel.
                const picture::PaletteEntry& entry = picture.palette.at(row[x]);
                ppm.insert(ppm.end(), {entry.red, entry.green, entry.blue});
            } else {
                const uint8_t* bgr = row + 3 * x;
                // The bitmap's blue, green, red order is turned into the PNM's red, green, blue.
                ppm.insert(ppm.end(), {bgr[2], bgr[1], bgr[0]});
            }
        }
    }
    return ppm;
}

::testing::AssertionResult samePixels(const picture::Bitmap& decoded, const Pnm& expected)
{
    if (decoded.bitsPerPixel() != 24 || expected.channels != 3 || decoded.width() != expected.width ||
        decoded.height() != expected.height)
        return ::testing::AssertionFailure()
               << decoded.width() << "x" << decoded.height() << "x" << decoded.bitsPerPixel() << " against "
               << expected.width << "x" << expected.height << "x" << 8 * expected.channels;
    for (int32_t y = 0; y < decoded.height(); ++y) {
        const uint8_t* row = decoded.row(y);
        // PNM rows carry no padding, so row y starts at y * width * 3, while the bitmap's rows
        // come through row().
        const uint8_t* want = expected.pixels.data() + size_t(y) * expected.width * 3;
        for (int32_t x = 0; x < decoded.width(); ++x) {
            const uint8_t* bgr = row + 3 * x;
            const uint8_t* rgb = want + 3 * x;
            // Stops at the first pixel whose channels differ, naming its position.
            if (bgr[2] != rgb[0] || bgr[1] != rgb[1] || bgr[0] != rgb[2])
                return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace oracle
