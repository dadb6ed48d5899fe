#pragma once
// GIF files decoded through giflib: the first picture of the file.
#include <cstdint>
#include <span>

#include "Bitmap.h"

namespace picture {

class ReaderInput;

// The first image of the file on its screen (the logical screen, grown to
// the image where the image reaches past it), as 8 bits with its colour
// table (the local one, else the global one) when it fills the screen; when
// the graphic control block before it names a transparent index, or the
// image leaves part of the screen uncovered, as 24 bits with those pixels
// white. A picture beyond the bounds is refused as InvalidGraphic before its
// rows are allocated, data that ends early with Error(ReadError), a file
// without a first image or colour table as InvalidGraphic.
// The input is read up to the end of the first image.
Bitmap decodeGif(ReaderInput& input);
Bitmap decodeGif(std::span<const uint8_t> bytes);

}  // namespace picture
