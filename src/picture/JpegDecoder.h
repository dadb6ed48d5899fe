#pragma once
// JPEG files decoded through libjpeg into a picture of the display format:
// colour files to 24 bits (BGR rows), one-component files to an 8-bit picture
// of 236 gray levels with Floyd-Steinberg dither and that palette.
#include <cstdint>
#include <span>
#include <string>

#include "Bitmap.h"

namespace picture {

// Throws Error(JpegHeader, "JPEG error #n") when the header cannot be read
// (not a JPEG file, cut off before its first scan, 12-bit precision), and
// Error(Jpeg, "JPEG error #n") when the file is empty or decoding fails after
// a good header; n is libjpeg's message code. CMYK and YCCK files are
// turned into BGR through their embedded profile, or plainly without one;
// any other file's embedded profile is applied (ColourProfile.h). A picture
// beyond the size bounds is refused before anything is allocated, as
// InvalidGraphic. Warnings are ignored: a truncated file
// decodes, libjpeg filling in what it lacks. A photo whose EXIF block
// states an orientation other than 1 comes out turned as it says.
Bitmap decodeJpeg(std::span<const uint8_t> bytes);

// decodeJpeg of bytes another program offers on the clipboard, as Paste has
// always taken them: gray files in their own 256 levels (8 bits, gray colour
// table), four-component files (CMYK, YCCK) as 24 bits from their inks
// inverted as Adobe's programs write them, and no EXIF turn.
Bitmap decodeJpegAsOffered(std::span<const uint8_t> bytes);

// decodeJpeg of a file, read as libjpeg asks for it (up to the end of the
// picture, not beyond). Where a stretch between markers is longer than any
// marker segment (a file cut short and followed by a hole) the data ends, as
// at the end of a truncated file. Throws Error(OpenFailed) when it is no regular file or
// cannot be opened; a read failure half-way is Error(Jpeg).
Bitmap loadJpegFile(const std::string& path);

}  // namespace picture
