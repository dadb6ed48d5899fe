#pragma once
// Picture files opened and saved the way the open and save commands do: the
// name chooses the format (PictureFormats.h); a file its name's reader
// refuses is read by the reader of the format its first bytes say.
#include <string>

#include "Bitmap.h"

namespace picture {

// Reads the file with the reader of formatOfName(path): a BMP file in its own
// pixel format, every other format in the 24-bit display format. The name's
// extension must be one its format goes by (a name ending in "bmp" must end
// in ".bmp"; a name on the JPEG road must have a JPEG extension). When the
// name's reader refuses the content and the first bytes are another format's
// signature, that format's reader reads it.
// Throws Error(UnknownExtension) for any other extension, before the file is
// opened; Error(JpegHeader) when a JPEG header cannot be read and no other
// reader takes the file (the open command passes over these two without a
// word); and the name's reader's errors, which for the formats other than
// BMP and JPEG say what failed in the BMP reader's words.
Bitmap openPictureFile(const std::string& path);

// Writes the picture to path with the writer of formatOfName(path): BMP in
// its own pixel format, PNG, or JPEG at quality 90 for every name no other
// format claims. A name of a format without a writer is refused with
// Error(UnknownExtension). The file goes through a temporary file renamed
// over the target. A picture without pixels is refused with
// Error(EmptyPicture) and nothing is written.
void savePictureFile(const std::string& path, const Bitmap& picture);

}  // namespace picture
