#pragma once
// TIFF files decoded through libtiff: the first page, turned upright.
#include <cstdint>
#include <span>

#include "Bitmap.h"

namespace picture {

class ReaderInput;

// The first page of the file, in strips or tiles, any compression and
// photometric libtiff reads, turned as its orientation tag says. A palette
// page of 8 bits (1 or 4 when it needs no turning) keeps its depth and
// colour map; every other page becomes 24 bits: transparent pixels laid on
// white, 16-bit channels reduced to 8. A picture beyond the bounds is refused as InvalidGraphic before its
// rows are allocated, data that ends early with Error(ReadError), anything
// else libtiff cannot read as InvalidGraphic.
// The input is read where libtiff seeks: the first directory, then the
// strips or tiles of the first page.
Bitmap decodeTiff(ReaderInput& input);
Bitmap decodeTiff(std::span<const uint8_t> bytes);

}  // namespace picture
