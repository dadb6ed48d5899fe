#pragma once
// GIF files decoded through giflib: the first picture of the file.
#include <cstdint>
#include <span>

#include "Bitmap.h"

namespace picture {

class ReaderInput;

// The first image of the file at its own size, as 8 bits with its colour
// table (the local one, else the global one); when the graphic control
// block before it names a transparent index, as 24 bits with those pixels
// white. A picture beyond the bounds is refused as InvalidGraphic before its
// rows are allocated, data that ends early with Error(ReadError), a file
// without a first image or colour table as InvalidGraphic.
// The input is read up to the end of the first image.
Bitmap decodeGif(ReaderInput& input);
Bitmap decodeGif(std::span<const uint8_t> bytes);

}  // namespace picture
