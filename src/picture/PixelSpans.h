#pragma once
// Pixel values in a picture's own layout (PixelLayout.h), and operations on
// runs of pixels within one row.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Bitmap.h"
#include "PixelLayout.h"

namespace picture {

// The index of the colour-table entry nearest to the colour (least squared
// distance; the first of equals). 0 for an empty table.
uint32_t nearestPaletteIndex(const std::vector<PaletteEntry>& palette, uint8_t red, uint8_t green, uint8_t blue);

// The colour as a pixel value of the picture: its nearest colour-table index
// for 1, 4 and 8 bits, else the colour packed through the picture's masks
// (5-5-5 for 16 bits and 8-8-8 for 24 and 32 bits when it has none).
uint32_t encodeColour(const Bitmap& picture, uint8_t red, uint8_t green, uint8_t blue);

inline uint32_t whiteOf(const Bitmap& picture) { return encodeColour(picture, 255, 255, 255); }

// Replaces each pixel of columns [x0, x1) by op(pixel value).
template <class Op>
void transformSpan(uint8_t* row, int32_t x0, int32_t x1, uint16_t bitsPerPixel, Op op)
{
    switch (bitsPerPixel) {
    case 8:
        for (int32_t x = x0; x < x1; ++x)
            row[x] = uint8_t(op(row[x]));
        break;
    case 16:
        for (uint8_t* p = row + size_t(x0) * 2; p < row + size_t(x1) * 2; p += 2) {
            uint32_t v = op(uint32_t(p[0] | p[1] << 8));
            p[0] = uint8_t(v);
            p[1] = uint8_t(v >> 8);
        }
        break;
    case 24:
        for (uint8_t* p = row + size_t(x0) * 3; p < row + size_t(x1) * 3; p += 3) {
            uint32_t v = op(uint32_t(p[0] | p[1] << 8 | p[2] << 16));
            p[0] = uint8_t(v);
            p[1] = uint8_t(v >> 8);
            p[2] = uint8_t(v >> 16);
        }
        break;
    case 32:
        for (uint8_t* p = row + size_t(x0) * 4; p < row + size_t(x1) * 4; p += 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            v = op(v);
            std::memcpy(p, &v, 4);
        }
        break;
    default:  // 1 and 4 bits
        for (int32_t x = x0; x < x1; ++x)
            setPackedPixel(row, x, bitsPerPixel, op(packedPixel(row, x, bitsPerPixel)));
        break;
    }
}

inline void fillSpan(uint8_t* row, int32_t x0, int32_t x1, uint16_t bitsPerPixel, uint32_t value)
{
    transformSpan(row, x0, x1, bitsPerPixel, [value](uint32_t) { return value; });
}

// Inverts columns [x0, x1) against value. Whole-byte pixels are inverted as
// a byte pattern, many bytes at a time: the outline's long strokes go fast.
void xorSpan(uint8_t* row, int32_t x0, int32_t x1, uint16_t bitsPerPixel, uint32_t value);

// Copies count pixels from columns sx... of src to columns dx... of dst.
void copySpan(uint8_t* dst, int32_t dx, const uint8_t* src, int32_t sx, int32_t count, uint16_t bitsPerPixel);
// ANDs count pixels from columns sx... of src into columns dx... of dst.
void andSpan(uint8_t* dst, int32_t dx, const uint8_t* src, int32_t sx, int32_t count, uint16_t bitsPerPixel);

}  // namespace picture
