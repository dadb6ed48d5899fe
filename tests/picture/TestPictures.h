#pragma once
// Small fixtures for the picture-operation tests: pictures in every pixel
// layout the reader makes, filled with arbitrary bytes, and a pixel reader
// written independently of the core's own.
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Rect.h"

namespace picture {
inline void PrintTo(const FrameRect& r, std::ostream* out)
{
    *out << "corners (" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom << ")";
}
inline void PrintTo(const Area& r, std::ostream* out)
{
    *out << "columns " << r.Left << "..<" << r.Right << ", rows " << r.Top << "..<" << r.Bottom;
}
}  // namespace picture

namespace testpictures {

struct Layout {
    std::string name;
    uint16_t bits;
    std::optional<picture::ColourMasks> masks;
    std::vector<picture::PaletteEntry> palette;
    bool topDown = false;
    uint32_t yellow;  // the pen value the layout must get
    uint32_t white;   // white in the layout
};

inline std::vector<picture::PaletteEntry> vgaPalette()
{
    std::vector<picture::PaletteEntry> p;
    for (int i = 0; i < 16; ++i) {
        uint8_t level = (i & 8) ? 255 : 128;
        auto c = [&](int bit) { return uint8_t((i & bit) ? level : 0); };
        p.push_back({c(1), c(2), c(4), 0});  // blue, green, red
    }
    p[7] = {192, 192, 192, 0};
    p[8] = {128, 128, 128, 0};
    return p;
}

// A 256-entry table with neither pure yellow nor pure white: the nearest
// entries are 200 (yellow) and 201 (white).
inline std::vector<picture::PaletteEntry> greyishPalette()
{
    std::vector<picture::PaletteEntry> p(256);
    for (int i = 0; i < 256; ++i)
        p[i] = {uint8_t(i / 2), uint8_t(i / 3), uint8_t(i / 4), 0};
    p[200] = {40, 230, 240, 0};
    p[201] = {250, 240, 245, 0};
    return p;
}

// Every layout, with the yellow pen value and white each must get.
inline std::vector<Layout> allLayouts()
{
    using picture::ColourMasks;
    std::vector<picture::PaletteEntry> mono{{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::vector<picture::PaletteEntry> inverseMono{{255, 255, 255, 0}, {0, 0, 0, 0}};
    return {
        {"1-bit", 1, std::nullopt, mono, false, 1, 1},
        {"1-bit white first", 1, std::nullopt, inverseMono, false, 0, 0},
        {"4-bit", 4, std::nullopt, vgaPalette(), false, 14, 15},
        {"8-bit", 8, std::nullopt, greyishPalette(), false, 200, 201},
        {"16-bit 5-5-5", 16, std::nullopt, {}, false, 0x7FE0, 0x7FFF},
        {"16-bit 5-6-5 masks", 16, ColourMasks{0xF800, 0x07E0, 0x001F}, {}, false, 0xFFE0, 0xFFFF},
        {"16-bit 4-4-4 masks", 16, ColourMasks{0x0F00, 0x00F0, 0x000F}, {}, false, 0x0FF0, 0x0FFF},
        {"24-bit", 24, std::nullopt, {}, false, 0xFFFF00, 0xFFFFFF},
        {"24-bit top-down", 24, std::nullopt, {}, true, 0xFFFF00, 0xFFFFFF},
        {"32-bit", 32, std::nullopt, {}, false, 0xFFFF00, 0xFFFFFF},
        {"32-bit masks", 32, ColourMasks{0xFF000000, 0x00FF0000, 0x0000FF00}, {}, false, 0xFFFF0000, 0xFFFFFF00},
    };
}

// A picture of the layout whose pixel bytes (padding included) are arbitrary.
inline picture::Bitmap makePicture(const Layout& layout, int32_t width, int32_t height, unsigned seed = 1)
{
    picture::Bitmap b(width, height, layout.bits);
    b.masks = layout.masks;
    b.palette = layout.palette;
    b.topDown = layout.topDown;
    std::mt19937 random(seed);
    for (size_t i = 0; i < b.pixelBytes(); ++i)
        b.storedRows()[i] = uint8_t(random());
    return b;
}

// A 24-bit picture whose every pixel tells its place (blue x, green y, each
// modulo 256; red from the 256-pixel blocks, never 0), so that a misplaced
// or black pixel shows.
inline picture::Bitmap placeColoured(int32_t width, int32_t height)
{
    picture::Bitmap b(width, height, 24);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = b.row(y) + 3 * x;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(1 + (x >> 8) * 16 + (y >> 8));
        }
    return b;
}

inline std::vector<uint8_t> bytesOf(const picture::Bitmap& b)
{
    return {b.storedRows(), b.storedRows() + b.pixelBytes()};
}

// The value of pixel (x, y), y counted from the top.
inline uint32_t pixelAt(const picture::Bitmap& b, int32_t x, int32_t y)
{
    const uint8_t* row = b.storedRows() + size_t(b.topDown ? y : b.height() - 1 - y) * b.stride();
    switch (b.bitsPerPixel()) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
    case 8: return row[x];
    case 16: return row[2 * x] | row[2 * x + 1] << 8;
    case 24: return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    default: return uint32_t(row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16) | uint32_t(row[4 * x + 3]) << 24;
    }
}

}  // namespace testpictures
