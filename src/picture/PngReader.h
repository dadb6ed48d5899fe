#pragma once
// PNG files decoded through libpng.
#include <cstdint>
#include <optional>
#include <span>

#include "Bitmap.h"
#include "PicturePreview.h"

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

// An interlaced file's first passes, as 24 bits: the first alone when
// previewReduction gives 8 (every eighth pixel of every eighth row), the
// first three when it gives 4; the rest of the file is not read. Nothing for
// a file not interlaced or too small for a preview.
std::optional<PicturePreview> decodePngPreview(ReaderInput& input, int32_t screenLongSide);

}  // namespace picture
