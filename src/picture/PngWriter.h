#pragma once
// Pictures written as PNG files, losslessly and in their own depth where PNG has it.
#include <cstdint>
#include <string>
#include <vector>

#include "Bitmap.h"

namespace picture {

// The PNG file of the picture, top row first, not interlaced:
// - 1-, 4- and 8-bit pictures as palette files of that depth, the palette
//   covering every index the pixels use (entries the picture lacks are
//   black, as shown); an 8-bit picture whose table is the 256 gray levels
//   as an 8-bit gray file;
// - 24-bit pictures as 8-bit RGB; 16- and 32-bit pictures through their
//   display-format colours (the picture itself never changes).
// A picture without pixels makes no file: Error(EmptyPicture).
std::vector<uint8_t> encodePng(const Bitmap& picture);

// encodePng written whole through writeFileReplacing; nothing is written when encoding fails.
void savePngFile(const std::string& path, const Bitmap& picture);

}  // namespace picture
