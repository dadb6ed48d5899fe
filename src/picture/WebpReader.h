#pragma once
// WebP files decoded through libwebp.
#include <cstdint>
#include <span>

#include "Bitmap.h"

namespace picture {

class ReaderInput;

// Lossy and lossless files become 24 bits, transparent pixels laid on white;
// an animation, its first frame on the animation's canvas (white around
// the frame), as libwebp's demux lays it.
// A picture beyond the bounds is refused as InvalidGraphic before anything
// is allocated; data that ends early gives Error(ReadError); anything else
// libwebp cannot decode is InvalidGraphic.
// A file that does not start as a RIFF WEBP file is refused at once; of one
// that does, only the chunks that make the picture are read, each no further
// than a picture of its size can need.
Bitmap decodeWebp(ReaderInput& input);
Bitmap decodeWebp(std::span<const uint8_t> bytes);

}  // namespace picture
