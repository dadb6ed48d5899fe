#pragma once
// Reading BMP files into a picture of the file's own pixel format.
#include <cstdint>
#include <span>
#include <string>

#include "Bitmap.h"

namespace picture {

// Reads a whole BMP file held in memory: 1, 4, 8, 16, 24 or 32 bits per
// pixel, with the 12-byte core header, an OS/2 2.x header (16 to 64 bytes)
// or a Windows info header (40, 52, 56, 108 or 124 bytes); bit-field masks
// for 16 and 32 bits (compression 3, or 6 with an alpha mask, which is
// dropped). The colour table becomes the palette. Run-length files (RLE8,
// RLE4) are expanded into a 24-bit picture without a palette; pixels the
// codes leave undefined are black. Top-down files keep their row order.
//
// Throws Error(InvalidGraphic) for a file that is not a BMP we can make
// (no "BM", planes not 1, an unknown header or layout, a picture beyond
// the size bounds), Error(ReadError) when the data ends before the end of
// the file header, info header, masks or colour table. Data that ends
// inside the pixels is no error: the missing pixels are zero.
Bitmap readBmp(std::span<const uint8_t> bytes);

// readBmp on a file, read as it goes: the headers, then the rows straight
// into the picture's own memory (or the run-length codes a buffer at a
// time), so a file far larger than its picture costs no more than the
// picture. Error(OpenFailed) when it is no regular file or cannot be read.
Bitmap loadBmpFile(const std::string& path);

}  // namespace picture
