#pragma once
// What the core's tests share: paths of the test files, pictures read by
// ImageMagick as an independent reader, the colours a Bitmap shows worked
// out here without the core's own conversions, and error checks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "TestData.h"
#include "picture/Bitmap.h"
#include "picture/Error.h"

namespace testsupport {

// A folder of its own under the temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::filesystem::path operator/(const std::string& name) const { return std::filesystem::path(path_) / name; }

private:
    std::string path_;
};

// Red, green, blue, alpha per pixel, top row first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    std::array<uint8_t, 4> at(int x, int y) const;
};

// Any picture file ImageMagick reads, as `convert FILE -depth 8 pam:-` gives it.
RgbaImage readWithImageMagick(const std::string& path);
// The same for bytes in memory, handed to ImageMagick as a file of that extension.
RgbaImage readWithImageMagick(std::span<const uint8_t> bytes, const std::string& extension);

// The picture a shell command prints as PAM (1 to 4 channels, maxval 255,
// or 65535 rounded to the nearest 8-bit level).
RgbaImage pamPrintedBy(const std::string& command);

// The colours a picture shows, opaque: palette indices looked up (black past
// the end of the table); 16 bits as 5-5-5 and 32 bits as 8-8-8 without masks;
// mask channels of n bits scaled to 8 bits as round(value * 255 / (2^n - 1)).
RgbaImage coloursOf(const picture::Bitmap& picture);

struct Comparison {
    int tolerance = 0;  // the largest difference allowed in a channel
    bool onlyWhereExpectedIsOpaque = false;
};

// Same size and the same red, green and blue (alpha aside) at every pixel
// compared. Names the first pixel that differs.
::testing::AssertionResult sameColours(const RgbaImage& expected, const RgbaImage& actual, Comparison comparison = {});

// The call throws picture::Error of this kind with exactly this message
// (and, when given, exactly this technical reason).
::testing::AssertionResult failsWith(const std::function<void()>& call, picture::ErrorKind kind,
                                     std::string_view message, std::optional<std::string_view> reason = {});

// What this process has read so far, as the kernel counts it: the read
// calls made and the bytes they returned (files, pipes, everything).
struct ReadCount {
    uint64_t calls = 0;
    uint64_t bytes = 0;
};
ReadCount readsSoFar();

// AddressSanitizer reserves more address space than a test's limit leaves.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitized = true;
#elif defined(__has_feature)
inline constexpr bool addressSanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool addressSanitized = false;
#endif

}  // namespace testsupport
