#pragma once
// PNG files decoded through libpng.
#include <cstdint>
#include <span>

#include "Bitmap.h"

namespace picture {

class ReaderInput;

// An opaque palette file keeps its palette and depth (2-bit files become
// 8-bit); an opaque gray file becomes 8 bits with the 256 gray levels; every
// other file becomes 24 bits, transparent pixels laid on white. 16-bit
// channels are scaled to 8 bits. Gamma and colour profiles are not applied.
// A picture beyond the bounds is refused as InvalidGraphic before its rows
// are allocated, a file whose data ends early (its end chunk included) with
// Error(ReadError), and any other damage, wrong checksums of the critical
// chunks among it, as InvalidGraphic.
// The input is read as libpng asks for it, up to the end chunk.
Bitmap decodePng(ReaderInput& input);
Bitmap decodePng(std::span<const uint8_t> bytes);

}  // namespace picture
