#pragma once
// WebP files decoded through libwebp.
#include <cstdint>
#include <span>

#include "Bitmap.h"

namespace picture {

class ReaderInput;

// Lossy and lossless files become 24 bits, transparent pixels laid on white.
// A picture beyond the bounds is refused as InvalidGraphic before anything
// is allocated; data that ends early gives Error(ReadError); anything else
// libwebp cannot decode (animations among it) is InvalidGraphic.
// The input is read up to the end of the RIFF container its header counts.
Bitmap decodeWebp(ReaderInput& input);
Bitmap decodeWebp(std::span<const uint8_t> bytes);

}  // namespace picture
