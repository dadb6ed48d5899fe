#pragma once
// A picture in its own pixel format, as its BMP file had it or as the
// display format (24 bits, no palette) for decoded and pasted pictures.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "PixelBuffer.h"

namespace picture {

// One colour-table entry, in file order.
struct PaletteEntry {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

struct ColourMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;

    friend bool operator==(const ColourMasks&, const ColourMasks&) = default;
};

// Which header a BMP file of this picture is written with.
enum class HeaderKind { Info, Core };

// The largest picture the program makes: beyond either bound the readers
// refuse the file as invalid before allocating anything.
inline constexpr int32_t maxPictureSide = 65535;
inline constexpr uint64_t maxPixelBytes = uint64_t(1) << 30;

class Bitmap {
public:
    Bitmap() = default;
    // A zero-filled picture; throws Error(InvalidGraphic) beyond the bounds
    // or for a depth other than 1, 4, 8, 16, 24 or 32.
    Bitmap(int32_t width, int32_t height, uint16_t bitsPerPixel);
    // The same for a caller that then writes every pixel: the pixels hold
    // whatever the memory held, only the bits past each row's last pixel are
    // zero, so no earlier picture's bytes can reach a file through them.
    Bitmap(int32_t width, int32_t height, uint16_t bitsPerPixel, Uninitialised);

    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Bitmap clone() const;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    uint16_t bitsPerPixel() const { return bitsPerPixel_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Bytes of one stored row, rounded up to a multiple of 4.
    size_t stride() const { return strideFor(width_, bitsPerPixel_); }
    static size_t strideFor(int32_t width, uint16_t bitsPerPixel);

    // Row y of the picture as seen, y = 0 at the top, whatever the row order.
    uint8_t* row(int32_t y) { return pixels_.data() + size_t(storedIndex(y)) * stride(); }
    const uint8_t* row(int32_t y) const { return pixels_.data() + size_t(storedIndex(y)) * stride(); }
    // Rows in storage order, as a BMP file holds them.
    uint8_t* storedRows() { return pixels_.data(); }
    const uint8_t* storedRows() const { return pixels_.data(); }
    size_t pixelBytes() const { return stride() * size_t(height_); }

    // True when rows are stored top row first (a BMP with negative height).
    bool topDown = false;
    // The colour table: the palette for 1, 4 and 8 bits; for deeper pictures
    // the table the BMP file brought, if any.
    std::vector<PaletteEntry> palette;
    // Bit-field masks of a 16- or 32-bit picture held with compression 3.
    std::optional<ColourMasks> masks;
    HeaderKind header = HeaderKind::Info;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t importantColours = 0;

private:
    void setSize(int32_t width, int32_t height, uint16_t bitsPerPixel);
    void zeroRowEnds();
    int32_t storedIndex(int32_t y) const { return topDown ? y : height_ - 1 - y; }

    int32_t width_ = 0;
    int32_t height_ = 0;
    uint16_t bitsPerPixel_ = 24;
    PixelBuffer pixels_;
};

// Throws Error(InvalidGraphic) when a picture of this size and depth would
// pass the bounds above or has a depth we do not make.
void checkPictureBounds(int64_t width, int64_t height, int bitsPerPixel);

}  // namespace picture
