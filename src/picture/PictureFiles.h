#pragma once
// Picture files opened and saved the way the open and save commands do: the
// name chooses the format (PictureFormats.h); a file its name's reader
// refuses is read by the reader of the format its first bytes say.
#include <string>

#include "Bitmap.h"

namespace picture {

// A name for which IsBitmapName holds is read as a BMP file in its own pixel
// format (its extension must then be ".bmp"); a PNG, WebP, TIFF, GIF, HEIF
// or JPEG XL name by that format's reader, whose errors say what failed in the BMP
// reader's words; any other name must end in ".jpg", ".jpeg", ".jfif" or
// ".jpe" and is decoded into the 24-bit display format. When the name's
// reader refuses the content and the first bytes are another format's
// signature, that format's reader reads it.
// Throws Error(UnknownExtension) for any other extension, before the file is
// opened; Error(JpegHeader) when a JPEG header cannot be read and no other
// reader takes the file (the open command passes over these two without a
// word); and the name's reader's errors.
Bitmap openPictureFile(const std::string& path);

// Writes the picture to path as BMP in its own pixel format when IsBitmapName
// holds for the path, as PNG for a name ending in ".png", else as JPEG at
// quality 90; a WebP, TIFF, GIF, HEIF or JPEG XL name, which has no writer, is
// refused with Error(UnknownExtension). The file goes through a temporary file
// renamed over the target. A picture without pixels is refused with
// Error(EmptyPicture) and nothing is written.
void savePictureFile(const std::string& path, const Bitmap& picture);

}  // namespace picture
