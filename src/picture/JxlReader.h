#pragma once
// JPEG XL files decoded through libjxl.
#include <cstdint>
#include <span>

#include "Bitmap.h"

namespace picture {

class ReaderInput;

// The picture (of an animation, its first frame), turned as the file says,
// as 24 bits: transparent pixels laid on white, deeper channels rounded to
// 8 bits by libjxl. Lossy pictures are decoded straight into sRGB; a
// lossless one in its own colours is then converted from its profile
// (ColourProfile.h). A picture beyond the bounds is refused as
// InvalidGraphic before anything is allocated for its pixels, data that ends
// early with Error(ReadError), anything else libjxl cannot decode as
// InvalidGraphic.
// The input is read as libjxl asks for it, up to the end of the first frame.
Bitmap decodeJxl(ReaderInput& input);
Bitmap decodeJxl(std::span<const uint8_t> bytes);

}  // namespace picture
