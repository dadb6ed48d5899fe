#pragma once
// TIFF files decoded through libtiff: the first page, turned upright.
#include <cstdint>
#include <span>

#include "Bitmap.h"

namespace picture {

// The first page of the file, in strips or tiles, any compression and
// photometric libtiff reads, as 24 bits: transparent pixels laid on white,
// 16-bit channels reduced to 8, and the page turned as its orientation tag
// says. A picture beyond the bounds is refused as InvalidGraphic before its
// rows are allocated, data that ends early with Error(ReadError), anything
// else libtiff cannot read as InvalidGraphic.
Bitmap decodeTiff(std::span<const uint8_t> bytes);

}  // namespace picture
