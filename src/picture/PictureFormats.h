#pragma once
// Which reader or writer a file name chooses.
#include <string_view>

namespace picture {

enum class PictureFormat { Bmp, Jpeg, Png, Webp, Tiff, Gif, Heif };

// Names for which IsBitmapName holds take the BMP road; names ending (in any
// case) in .png, .webp, .tif, .tiff, .gif, .heic or .heif take that format's
// reader; every other name takes the JPEG road.
PictureFormat formatToRead(std::string_view name);

// Bmp for names for which IsBitmapName holds, Png for names ending in .png
// (any case), Jpeg for every other name.
PictureFormat formatToWrite(std::string_view name);

}  // namespace picture
