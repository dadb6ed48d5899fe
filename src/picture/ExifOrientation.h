#pragma once
// The orientation tag of a photo's EXIF block, read through libexif.
#include <cstdint>
#include <span>

namespace picture {

// The orientation (1 to 8) an APP1 block of a JPEG file states: the block's
// bytes start with "Exif\0\0" and a TIFF header. 1 when the block holds no
// orientation, is damaged, or states a value outside 1 to 8.
int exifOrientation(std::span<const uint8_t> app1);

}  // namespace picture
