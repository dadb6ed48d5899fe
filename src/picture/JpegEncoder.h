#pragma once
// Pictures written as baseline JFIF files at quality 90.
#include <cstdint>
#include <string>
#include <vector>

#include "Bitmap.h"

namespace picture {

// The JPEG file of the picture: its display-format colours (a 24-bit picture
// is read as it is, any other through a 24-bit copy; the picture itself never
// changes), top row first, jpeg_set_defaults and quality 90 forced baseline:
// YCbCr 2x2/1x1/1x1, JFIF 1.01 with density 1x1 and no unit, islow DCT,
// standard Huffman tables, all tables written; an APP2 segment after the JFIF
// header holds the sRGB profile (SrgbProfile.h), as cjpeg -icc writes it.
// A picture without pixels has nothing to encode: Error(EmptyPicture); the
// caller decides what that means (saving refuses it and leaves the file alone).
// A libjpeg failure throws Error(Jpeg, "JPEG error #n").
std::vector<uint8_t> encodeJpeg(const Bitmap& picture);

// encodeJpeg written whole through writeFileReplacing; nothing is written when encoding fails.
void saveJpegFile(const std::string& path, const Bitmap& picture);

}  // namespace picture
