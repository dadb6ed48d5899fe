#pragma once
// HEIC and HEIF files decoded through libheif: the primary picture.
#include <cstdint>
#include <optional>
#include <span>

#include "Bitmap.h"
#include "PicturePreview.h"

namespace picture {

class ReaderInput;

// The file's primary picture, tiles of a grid put together and the turns
// and mirrors the file states applied, as 24 bits: transparent pixels laid
// on white, deeper channels (10 or 12 bits) rounded to the nearest 8-bit
// level. A picture beyond the bounds
// (a grid's whole size included) is refused as InvalidGraphic before it is
// decoded, data that ends early with Error(ReadError), anything else
// libheif cannot decode as InvalidGraphic.
// The input is read where libheif seeks: the boxes, then the coded data of
// the primary picture.
Bitmap decodeHeif(ReaderInput& input);
Bitmap decodeHeif(std::span<const uint8_t> bytes);

// The first thumbnail the file stores for its primary picture, decoded as
// the primary picture is; nothing when it stores none.
std::optional<PicturePreview> decodeHeifPreview(ReaderInput& input);

}  // namespace picture
