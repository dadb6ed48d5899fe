/*
 * Turns colours into pixel values of a picture's own layout and applies inversion, copy and AND to
 * runs of pixels within one row. Depths of whole bytes (8, 16, 24, 32 bits) are worked on as raw
 * bytes, where a byte-wise operation gives the same result as a per-pixel one. Smaller depths go
 * pixel by pixel through packedPixel and setPackedPixel.
 */
#include "PixelSpans.h"

#include <algorithm>

namespace picture {

namespace {

// The component 0..255 scaled into the bits of one mask.
uint32_t intoMask(uint8_t component, uint32_t mask)
{
    // A zero mask has no set bit for the loop below to find, so the component is dropped.
    if (mask == 0)
        return 0;
    unsigned shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // Rounds to the nearest step of the field: for mask 0x03E0 the shift is 5 and the field 31, so
    // 128 gives (128 * 31 + 127) / 255 = 16, shifted to 0x200.
    uint64_t field = mask >> shift;
    return uint32_t((component * field + 127) / 255 << shift) & mask;
}

bool byteAligned(uint16_t bitsPerPixel)
{
    return bitsPerPixel % 8 == 0;
}

// Each destination pixel is read, combined with its source pixel and written back alone, so
// neighbours sharing its byte keep their bits.
template <class Op>
void combineSpan(uint8_t* dst, int32_t dx, const uint8_t* src, int32_t sx, int32_t count, uint16_t bitsPerPixel, Op op)
{
    for (int32_t i = 0; i < count; ++i) {
        uint32_t value = op(packedPixel(dst, dx + i, bitsPerPixel), packedPixel(src, sx + i, bitsPerPixel));
        setPackedPixel(dst, dx + i, bitsPerPixel, value);
    }
}

}  // namespace

uint32_t nearestPaletteIndex(const std::vector<PaletteEntry>& palette, uint8_t red, uint8_t green, uint8_t blue)
{
    uint32_t best = 0;
    // -1 marks that no entry has been measured yet, so the first entry always becomes the best.
    int bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        int dr = palette[i].red - red, dg = palette[i].green - green, db = palette[i].blue - blue;
        int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = uint32_t(i);
            bestDistance = distance;
        }
    }
    return best;
}

uint32_t encodeColour(const Bitmap& picture, uint8_t red, uint8_t green, uint8_t blue)
{
    if (picture.bitsPerPixel() <= 8)
        return nearestPaletteIndex(picture.palette, red, green, blue);
    ColourMasks masks = masksOf(picture);
    return intoMask(red, masks.red) | intoMask(green, masks.green) | intoMask(blue, masks.blue);
}

void xorSpan(uint8_t* row, int32_t x0, int32_t x1, uint16_t bitsPerPixel, uint32_t value)
{
    if (x0 >= x1)
        return;
    if (!byteAligned(bitsPerPixel)) {
        transformSpan(row, x0, x1, bitsPerPixel, [value](uint32_t old) { return old ^ value; });
        return;
    }
    const size_t bytesPerPixel = bitsPerPixel / 8u;
    uint8_t* p = row + size_t(x0) * bytesPerPixel;
    size_t bytes = size_t(x1 - x0) * bytesPerPixel;
    // The pen's bytes repeated: 48 bytes hold a whole number of pixels of
    // every byte-aligned depth.
    constexpr size_t block = 48;
    uint8_t pattern[block];
    size_t patternBytes = std::min(bytes, block);
    // k walks the pen's bytes lowest first, matching the little-endian pixel layout: a 24-bit
    // value lays down its bytes 0, 1, 2, 0, 1, 2 and so on.
    for (size_t i = 0, k = 0; i < patternBytes; ++i, k = k + 1 == bytesPerPixel ? 0 : k + 1)
        pattern[i] = uint8_t(value >> (8 * k));
    for (; bytes >= block; bytes -= block, p += block)
        for (size_t i = 0; i < block; ++i)
            p[i] ^= pattern[i];
    // The remainder starts on a pixel boundary because each block holds whole pixels, so the
    // pattern lines up from its start.
    for (size_t i = 0; i < bytes; ++i)
        p[i] ^= pattern[i];
}

void copySpan(uint8_t* dst, int32_t dx, const uint8_t* src, int32_t sx, int32_t count, uint16_t bitsPerPixel)
{
    if (count <= 0)
        return;
    if (byteAligned(bitsPerPixel)) {
        size_t bytes = bitsPerPixel / 8u;
        std::memcpy(dst + size_t(dx) * bytes, src + size_t(sx) * bytes, size_t(count) * bytes);
        return;
    }
    combineSpan(dst, dx, src, sx, count, bitsPerPixel, [](uint32_t, uint32_t s) { return s; });
}

void andSpan(uint8_t* dst, int32_t dx, const uint8_t* src, int32_t sx, int32_t count, uint16_t bitsPerPixel)
{
    if (count <= 0)
        return;
    if (byteAligned(bitsPerPixel)) {
        size_t bytes = bitsPerPixel / 8u;
        uint8_t* d = dst + size_t(dx) * bytes;
        const uint8_t* s = src + size_t(sx) * bytes;
        // AND works bit by bit, so ANDing the bytes equals ANDing each pixel, whatever its
        // channels.
        for (size_t i = 0; i < size_t(count) * bytes; ++i)
            d[i] &= s[i];
        return;
    }
    combineSpan(dst, dx, src, sx, count, bitsPerPixel, [](uint32_t d, uint32_t s) { return d & s; });
}

}  // namespace picture
