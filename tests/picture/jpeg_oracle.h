#pragma once
// djpeg and cjpeg as the independent references of the JPEG tests, and the
// plain file formats they speak (PNM, 8-bit BMP), read without the core.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "picture/Bitmap.h"
#include "testsupport.h"

namespace oracle {

using TempFolder = testsupport::TemporaryFolder;
inline std::string testFile(const std::string& relative)  // a file of the test-data folder
{
    return testsupport::testDataPath(relative);
}
std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Runs a shell command and returns what it printed; the test fails when it
// exits non-zero, or other than 0 and 2 (djpeg's "finished with warnings")
// when warnings are allowed.
std::vector<uint8_t> commandOutput(const std::string& command, bool warningsAllowed = false);
std::string shellQuoted(const std::filesystem::path& path);

// A binary PNM (P5 gray or P6 RGB) with maxval 255.
struct Pnm {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;  // rows top first, no padding
};
Pnm parsePnm(const std::vector<uint8_t>& bytes);

// An 8-bit uncompressed BMP as djpeg writes it.
struct IndexedBmp {
    int width = 0;
    int height = 0;
    std::vector<picture::PaletteEntry> palette;
    std::vector<uint8_t> indices;  // rows top first, no padding
};
IndexedBmp parseIndexedBmp(const std::vector<uint8_t>& bytes);

// `djpeg -pnm` of these bytes, warnings allowed.
Pnm djpegPnm(const TempFolder& folder, std::span<const uint8_t> jpeg);

// The cjpeg command line that writes what the program's JPEG writer writes:
// quality 90 and the sRGB profile saved files carry (written into the folder).
std::string cjpegAsSaved(const TempFolder& folder);

// P6 of the picture's colours, read through its palette when it has one.
std::vector<uint8_t> ppmOf(const picture::Bitmap& picture);

// Every pixel of a 24-bit picture equals the PNM's RGB pixel; reports the first difference.
::testing::AssertionResult samePixels(const picture::Bitmap& decoded, const Pnm& expected);

}  // namespace oracle
