#pragma once
// Which format a file name stands for, to read it and to write it.
#include <string_view>

namespace picture {

enum class PictureFormat { Bmp, Jpeg, Png, Webp, Tiff, Gif, Heif, Jxl };

// Bmp for names for which IsBitmapName holds; for names ending (in any case)
// in .png, .webp, .tif, .tiff, .gif, .heic, .heif or .avif (HEIF's AV1
// kind, which libheif reads), or .jxl (JPEG XL) that format; Jpeg for
// every other name.
PictureFormat formatOfName(std::string_view name);

}  // namespace picture
