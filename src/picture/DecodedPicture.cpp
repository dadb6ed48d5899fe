#include "DecodedPicture.h"

namespace picture {

Bitmap allocateDecoded(int64_t width, int64_t height, uint16_t bitsPerPixel)
{
    if (width == 0 || height == 0)
        refuseInvalid();
    checkPictureBounds(width, height, bitsPerPixel);
    return Bitmap(int32_t(width), int32_t(height), bitsPerPixel, uninitialised);
}

void clearRowEnds(Bitmap& picture)
{
    const size_t usedBits = size_t(picture.width()) * picture.bitsPerPixel();
    if (usedBits % 8 == 0)
        return;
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
    return uint8_t((unsigned(colour) * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

uint8_t overWhite16(uint16_t colour, uint16_t alpha)
{
    constexpr uint64_t full = 65535;
    constexpr uint64_t perLevel = full * 257;  // a 16-bit product to an 8-bit level
    return uint8_t((uint64_t(colour) * alpha + full * (full - alpha) + perLevel / 2) / perLevel);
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

void refuseTruncated()
{
    throw Error(ErrorKind::ReadError, std::string(messages::streamRead));
}

void refuseInvalid()
{
    throw Error(ErrorKind::InvalidGraphic, std::string(messages::invalidBitmap));
}

}  // namespace picture
