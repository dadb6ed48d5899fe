#pragma once
// Picture bytes another program offers on the clipboard, told apart by their
// content (whatever type they are offered under) and read with the program's
// own readers into the picture Paste makes: the display format.
#include <cstdint>
#include <optional>
#include <span>

#include "Bitmap.h"

namespace picture {

struct PictureSize {
    int64_t width = 0;
    int64_t height = 0;
};

// The size of the picture the bytes' header declares, read without decoding
// anything, for PNG, JPEG, TIFF and WebP bytes; nothing for other bytes or
// a header that cannot be read.
std::optional<PictureSize> declaredOfferedSize(std::span<const uint8_t> bytes);

// The picture of PNG, JPEG, TIFF or WebP bytes in the display format
// (24 bits, no palette, rows bottom-up): transparent pixels laid on white,
// a JPEG as it is stored (no EXIF turn, gray levels exact, CMYK inks
// inverted as Adobe writes them), exactly as Qt's decoders gave them to
// Paste. Nothing for bytes of any other format.
// Throws Error(InvalidGraphic) with the invalid-picture message when the
// declared picture is beyond the bounds in 24 bits, before anything is
// allocated, and Error(Unsupported) with the unsupported-clipboard message
// when the reader cannot take the bytes (its reason kept).
std::optional<Bitmap> decodeOfferedPicture(std::span<const uint8_t> bytes);

}  // namespace picture
