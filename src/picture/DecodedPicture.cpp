/*
 * Helpers shared by the format readers. allocateDecoded checks a declared size before any memory
 * is taken, and clearRowEnds masks stray bits after each row's last packed pixel. The overWhite
 * family blends straight alpha onto white, rounding to the nearest 8-bit level. refuseTruncated
 * and refuseInvalid throw the two Error kinds the readers report.
 */
#include "DecodedPicture.h"

#include <algorithm>

namespace picture {

Bitmap allocateDecoded(int64_t width, int64_t height, uint16_t bitsPerPixel)
{
    if (width == 0 || height == 0)
        refuseInvalid("a picture without pixels");
    checkPictureBounds(width, height, bitsPerPixel);
    return Bitmap(int32_t(width), int32_t(height), bitsPerPixel, uninitialised);
}

void clearRowEnds(Bitmap& picture)
{
    const size_t usedBits = size_t(picture.width()) * picture.bitsPerPixel();
    if (usedBits % 8 == 0)
        return;
    // Keeps only the high bits of the last byte that hold pixels: with 3 used bits, 0xFF00 >> 3 is
    // 0x1FE0, whose low byte 0xE0 keeps the top three bits.
    const auto keep = uint8_t(0xFF00 >> (usedBits % 8));
    for (int32_t y = 0; y < picture.height(); ++y)
        picture.row(y)[usedBits / 8] &= keep;
}

std::vector<PaletteEntry> grayLevels()
{
    std::vector<PaletteEntry> levels(256);
    for (int i = 0; i < 256; ++i)
        levels[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    return levels;
}

bool isGrayLevels(const std::vector<PaletteEntry>& palette)
{
    return palette == grayLevels();
}

uint8_t overWhite(uint8_t colour, uint8_t alpha)
{
    // Adding 127 before the division by 255 rounds to nearest: colour 0 at alpha 128 gives (0 +
    // 255 * 127 + 127) / 255 = 127.
    return uint8_t((unsigned(colour) * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

uint8_t overWhite16(uint16_t colour, uint16_t alpha)
{
    return overWhiteDeep(colour, alpha, 65535);
}

uint8_t overWhiteDeep(uint32_t colour, uint32_t alpha, uint32_t full)
{
    // Clamping to full keeps full - alpha from wrapping; the blend stays at the scale full * full
    // until one final rounded division, so deep channels are rounded only once.
    colour = std::min(colour, full);
    alpha = std::min(alpha, full);
    const uint64_t squared = uint64_t(full) * full;  // a product of two levels at its largest
    const uint64_t over = uint64_t(colour) * alpha + uint64_t(full) * (full - alpha);
    return uint8_t((over * 255 + squared / 2) / squared);
}

uint8_t roundedToEightBits(uint32_t level, uint32_t full)
{
    return uint8_t((uint64_t(std::min(level, full)) * 255 + full / 2) / full);
}

void layOnWhite(const uint8_t* bgra, uint8_t* bgr, int32_t width)
{
    for (int32_t x = 0; x < width; ++x, bgra += 4, bgr += 3) {
        uint8_t alpha = bgra[3];
        bgr[0] = overWhite(bgra[0], alpha);
        bgr[1] = overWhite(bgra[1], alpha);
        bgr[2] = overWhite(bgra[2], alpha);
    }
}

void refuseTruncated(std::string reason)
{
    throw Error(ErrorKind::ReadError, std::string(messages::streamRead), std::move(reason));
}

void refuseInvalid(std::string reason)
{
    throw Error(ErrorKind::InvalidGraphic, std::string(messages::invalidBitmap), std::move(reason));
}

}  // namespace picture
