#pragma once
// Writing a picture as an uncompressed BMP file in its own pixel depth.
#include <cstdint>
#include <string>
#include <vector>

#include "Bitmap.h"

namespace picture {

// The whole BMP file of the picture:
// - a picture read from a core-header file gets that layout back: the
//   12-byte core header and a full colour table (2, 16 or 256 entries of
//   blue, green, red) for 1, 4 and 8 bits; a top-down picture or one with
//   masks cannot be said in it and gets the info header instead;
// - every other picture gets the 40-byte info header: negative height for
//   top-down rows, compression 3 and the red, green and blue masks for a
//   16- or 32-bit picture that carries masks, the colour table (at most 2,
//   16 or 256 entries for 1, 4 and 8 bits; the table a deeper picture
//   brought with it), its resolution and important colours;
// - then the rows in their stored order, each padded to a multiple of 4 bytes.
// A paletted picture without a colour table gets a full table of black.
//
// A picture with no pixels makes no BMP file: this throws
// Error(EmptyPicture, messages::emptyPicture) and leaves it to the caller to
// refuse the save or to write an empty file.
std::vector<uint8_t> encodeBmp(const Bitmap& picture);

// encodeBmp written through writeFileReplacing: a failure leaves any
// existing file as it was.
void saveBmpFile(const std::string& path, const Bitmap& picture);

}  // namespace picture
