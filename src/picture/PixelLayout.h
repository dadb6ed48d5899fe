#pragma once
// How pixels lie in a picture's rows: DIB rows, where 1- and 4-bit pixels
// are packed from the high bits of each byte down and deeper pixels are
// little-endian, and 16- and 32-bit pixels without bit-field masks are
// 5-5-5 and 8-8-8 in their low bits.
#include <cstddef>
#include <cstdint>

#include "Bitmap.h"

namespace picture {

inline constexpr ColourMasks masks555{0x7C00, 0x03E0, 0x001F};
inline constexpr ColourMasks masks565{0xF800, 0x07E0, 0x001F};
inline constexpr ColourMasks masks888{0xFF0000, 0x00FF00, 0x0000FF};

// The masks a picture's 16-, 24- or 32-bit pixels are read through.
inline ColourMasks masksOf(const Bitmap& picture)
{
    if (picture.masks)
        return *picture.masks;
    return picture.bitsPerPixel() == 16 ? masks555 : masks888;
}

// Pixel x of a row of 1-, 2-, 4- or 8-bit pixels.
inline uint32_t packedPixel(const uint8_t* row, int32_t x, unsigned bits)
{
    size_t bit = size_t(x) * bits;
    unsigned shift = 8 - bits - unsigned(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << bits) - 1);
}

inline void setPackedPixel(uint8_t* row, int32_t x, unsigned bits, uint32_t value)
{
    size_t bit = size_t(x) * bits;
    unsigned shift = 8 - bits - unsigned(bit % 8);
    uint8_t mask = uint8_t(((1u << bits) - 1) << shift);
    row[bit / 8] = uint8_t((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

}  // namespace picture
