/*
 * Gives the picture tests shared helpers: temporary folders, pictures read by ImageMagick's
 * convert as PAM, colours worked out from a Bitmap's raw pixels, RGBA comparison, checks on a
 * thrown picture::Error, and the process's read counters. An ImageMagick read goes from a shell
 * command to popen output, then through parsePam, to an RgbaImage. Bytes held in memory are first
 * written to a file in a TemporaryFolder, which is removed when the call returns. coloursOf takes
 * each pixel through pixelValue, colourOf and scaledChannel.
 */
#include "testsupport.h"

#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place, so after the call the string holds the path
    // of the folder it made.
    std::string pattern = (fs::temp_directory_path() / "pictrim-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // The error_code overload of remove_all does not throw, so a failed removal is simply ignored
    // in the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::array<uint8_t, 4> RgbaImage::at(int x, int y) const
{
    // The pixels are stored row by row at 4 bytes each; x and y are not checked against width and
    // height.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

namespace {

std::string shellQuoted(const std::string& text)
{
    // Wraps the text in single quotes and replaces each embedded quote with '\'' (close, escaped
    // quote, reopen); for example, a'b becomes 'a'\''b'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string runAndCapture(const std::string& command)
{
    // The pclose deleter closes the pipe and waits for the command when the function returns; the
    // exit status is discarded.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    char chunk[1 << 16];
    size_t n;
    // Reads to end of file in chunks of 64 KiB. A command that prints nothing gives an empty
    // string, which parsePam then rejects.
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0)
        output.append(chunk, n);
    return output;
}

// PAM: a text header of KEY VALUE lines up to ENDHDR, then the tuples.
RgbaImage parsePam(const std::string& pam)
{
    size_t end = pam.find("ENDHDR\n");
    // The text must start with the P7 magic line and contain an ENDHDR line, or it is not treated
    // as PAM.
    if (pam.rfind("P7\n", 0) != 0 || end == std::string::npos)
        throw std::runtime_error("ImageMagick gave no PAM picture");
    // The header text skips the 3-byte magic and stops just before ENDHDR.
    std::istringstream header(pam.substr(3, end - 3));
    int depth = 0;
    int maxval = 0;
    std::string tupleType;
    RgbaImage image;
    for (std::string key; header >> key;) {
        if (key == "WIDTH") header >> image.width;
        else if (key == "HEIGHT") header >> image.height;
        else if (key == "DEPTH") header >> depth;
        else if (key == "MAXVAL") header >> maxval;
        else if (key == "TUPLTYPE") header >> tupleType;
    }
    size_t pixels = size_t(image.width) * size_t(image.height);
    // Adding 7 skips the text ENDHDR and its newline, so the tuples start there.
    const uint8_t* tuple = reinterpret_cast<const uint8_t*>(pam.data()) + end + 7;
    const size_t sampleSize = maxval == 65535 ? 2 : 1;
    // Only maxval 255 or 65535 and 1 to 4 channels are accepted. The bytes after the header must
    // hold at least pixels * depth * sampleSize; end + 7 is never past the end, so the subtraction
    // cannot wrap.
    if ((maxval != 255 && maxval != 65535) || depth < 1 || depth > 4 ||
        pam.size() - (end + 7) < pixels * size_t(depth) * sampleSize)
        throw std::runtime_error("unexpected PAM picture " + tupleType);
    // 16-bit samples are rounded to the nearest 8-bit level.
    auto sample = [&](int i) {
        // Reads channel i of the current tuple, which the loop moves on by depth * sampleSize
        // bytes per pixel.
        if (sampleSize == 1)
            return tuple[i];
        // Each 16-bit sample is stored with its high byte first.
        unsigned value = unsigned(tuple[2 * i]) << 8 | tuple[2 * i + 1];
        // Rounds to the nearest level: any 257 * k maps back to k, and 65535 maps to 255.
        return uint8_t((value * 255 + 32767) / 65535);
    };
    // Depth 1 is grey, 2 is grey with alpha, 3 is RGB and 4 is RGBA, so grey is copied into all
    // three colour channels.
    bool gray = depth <= 2;
    bool alpha = depth == 2 || depth == 4;
    image.rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i, tuple += size_t(depth) * sampleSize) {
        uint8_t* out = &image.rgba[i * 4];
        out[0] = sample(0);
        out[1] = gray ? sample(0) : sample(1);
        out[2] = gray ? sample(0) : sample(2);
        // Alpha is the last sample of the tuple; pictures without alpha come out opaque.
        out[3] = alpha ? sample(depth - 1) : 255;
    }
    return image;
}

uint8_t scaledChannel(uint32_t pixel, uint32_t mask)
{
    // Shifting the mask down to bit 0 gives the largest value of the channel; for example, 0x7C00
    // gives 31.
    uint32_t maximum = mask >> std::countr_zero(mask);
    uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    // Rounds to the nearest 8-bit level: in a 5-bit channel, 16 gives (16 * 255 + 15) / 31 = 132.
    return uint8_t((uint64_t(value) * 255 + maximum / 2) / maximum);
}

uint32_t pixelValue(const uint8_t* row, int x, int bitsPerPixel)
{
    switch (bitsPerPixel) {
    // In 1-bit and 4-bit rows the leftmost pixel sits in the high bits of its byte; wider pixels
    // are little-endian.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
    case 8: return row[x];
    case 16: return uint32_t(row[2 * x] | row[2 * x + 1] << 8);
    case 24: return uint32_t(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
    default:
        return uint32_t(row[4 * x]) | uint32_t(row[4 * x + 1]) << 8 | uint32_t(row[4 * x + 2]) << 16 |
               uint32_t(row[4 * x + 3]) << 24;
    }
}

std::array<uint8_t, 3> colourOf(const picture::Bitmap& picture, uint32_t value)
{
    // At 8 bits or fewer the value is a palette index, and an index past the end of the table
    // shows black.
    if (picture.bitsPerPixel() <= 8) {
        if (value >= picture.palette.size())
            return {0, 0, 0};
        const auto& entry = picture.palette[value];
        return {entry.red, entry.green, entry.blue};
    }
    picture::ColourMasks masks;
    // The picture's own masks are used when it has them. Otherwise 16 bits are read as 5-5-5 and
    // wider pixels as 8-8-8.
    if (picture.masks)
        masks = *picture.masks;
    else if (picture.bitsPerPixel() == 16)
        masks = {0x7C00, 0x03E0, 0x001F};
    else
        masks = {0xFF0000, 0x00FF00, 0x0000FF};
    return {scaledChannel(value, masks.red), scaledChannel(value, masks.green), scaledChannel(value, masks.blue)};
}

}  // namespace

RgbaImage readWithImageMagick(const std::string& path)
{
    // The -depth 8 option and the pam:- output send 8-bit PAM to standard output, and standard
    // error is discarded.
    return parsePam(runAndCapture("convert " + shellQuoted(path) + " -depth 8 pam:- 2>/dev/null"));
}

RgbaImage pamPrintedBy(const std::string& command)
{
    return parsePam(runAndCapture(command));
}

RgbaImage readWithImageMagick(std::span<const uint8_t> bytes, const std::string& extension)
{
    // The folder lives until the function returns, so the file still exists while convert reads it
    // and is removed afterwards.
    TemporaryFolder folder;
    std::string path = folder.file("picture." + extension);
    // The temporary stream is flushed and closed at the end of this statement, before convert
    // reads the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return readWithImageMagick(path);
}

RgbaImage coloursOf(const picture::Bitmap& picture)
{
    // Alpha is always 255, because a Bitmap's colours are compared as opaque.
    RgbaImage image{picture.width(), picture.height(), {}};
    image.rgba.reserve(size_t(image.width) * size_t(image.height) * 4);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            auto rgb = colourOf(picture, pixelValue(picture.row(y), x, picture.bitsPerPixel()));
            image.rgba.insert(image.rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
        }
    }
    return image;
}

::testing::AssertionResult sameColours(const RgbaImage& expected, const RgbaImage& actual, Comparison comparison)
{
    if (expected.width != actual.width || expected.height != actual.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                             << expected.width << "x" << expected.height;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            auto want = expected.at(x, y);
            auto got = actual.at(x, y);
            // Expected pixels that are not fully opaque are skipped only when the comparison asks
            // for it.
            if (comparison.onlyWhereExpectedIsOpaque && want[3] != 255)
                continue;
            for (int c = 0; c < 3; ++c) {
                // Only red, green and blue are compared, row by row, and the first channel outside
                // the tolerance fails the comparison.
                if (std::abs(want[c] - got[c]) > comparison.tolerance)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << int(got[0]) << "," << int(got[1]) << ","
                           << int(got[2]) << ", expected " << int(want[0]) << "," << int(want[1]) << ","
                           << int(want[2]);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult failsWith(const std::function<void()>& call, picture::ErrorKind kind,
                                     std::string_view message, std::optional<std::string_view> reason)
{
    try {
        call();
    } catch (const picture::Error& error) {
        // Kind and message must both match, and the reason must match too when one is given.
        if (error.kind() == kind && error.what() == message && (!reason || error.reason() == *reason))
            return ::testing::AssertionSuccess();
        // An error of another kind, message or reason fails the check. Exceptions other than
        // picture::Error are not caught and leave this function.
        return ::testing::AssertionFailure() << "threw kind " << int(error.kind()) << " \"" << error.what()
                                             << "\" (" << error.reason() << "), expected kind " << int(kind) << " \""
                                             << message << "\" (" << reason.value_or("any reason") << ")";
    }
    // A call that returns normally is a failure too.
    return ::testing::AssertionFailure() << "threw nothing, expected \"" << message << "\"";
}

ReadCount readsSoFar()
{
    ReadCount count;
    // Linux lists the process's I/O counters in this file as lines of a name and a number.
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    while (io >> name >> value) {
        if (name == "syscr:")
            count.calls = value;
        else if (name == "rchar:")
            count.bytes = value;
    }
    // A zero count means the kernel gives no counters here. The test is marked failed, but the
    // count is still returned.
    EXPECT_GT(count.calls, 0u) << "the kernel counts no reads here";
    return count;
}

}  // namespace testsupport
