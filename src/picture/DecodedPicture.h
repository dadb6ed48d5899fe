#pragma once
// What the format readers share: the picture they decode into, gray levels
// as a colour table, and transparent pixels laid on white as Paste lays them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Bitmap.h"
#include "Error.h"

namespace picture {

// A picture every pixel of which the reader then writes. The bounds are
// checked first, so a header declaring a huge picture costs nothing; a file
// declaring no pixels at all is no picture either.
Bitmap allocateDecoded(int64_t width, int64_t height, uint16_t bitsPerPixel);

// Clears the bits after each row's last pixel of a 1- or 4-bit picture
// whose rows a library wrote in whole bytes, as a picture keeps them.
void clearRowEnds(Bitmap& picture);

// The 256 gray levels, index i being (i, i, i).
std::vector<PaletteEntry> grayLevels();
bool isGrayLevels(const std::vector<PaletteEntry>& palette);

// Blue, green, red and straight (not premultiplied) alpha per pixel in, the
// colour over white out: c * a / 255 + 255 * (255 - a) / 255, rounded.
void layOnWhite(const uint8_t* bgra, uint8_t* bgr, int32_t width);
uint8_t overWhite(uint8_t colour, uint8_t alpha);
// The same for 16-bit channels, rounded once to 8 bits.
uint8_t overWhite16(uint16_t colour, uint16_t alpha);
// The same for channels of up to 16 bits whose largest level is full.
uint8_t overWhiteDeep(uint32_t colour, uint32_t alpha, uint32_t full);

// A level of a channel of up to 16 bits whose largest level is full, rounded
// to the nearest 8-bit level (levels above full count as full).
uint8_t roundedToEightBits(uint32_t level, uint32_t full);

// The errors of a file the readers cannot take: the data ends too soon, or
// it is not a picture of the format its name says. The reason says which
// check or which library message refused it.
[[noreturn]] void refuseTruncated(std::string reason);
[[noreturn]] void refuseInvalid(std::string reason);

}  // namespace picture
