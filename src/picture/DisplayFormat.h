#pragma once
#include "Bitmap.h"
#include "Rect.h"

namespace picture {

// The picture in the display format: 24 bits per pixel (blue, green, red),
// no colour table, no masks, rows bottom-up, written with the 40-byte info
// header. Palette pictures take their colours from the colour table (an
// index past its end is black); 16- and 32-bit pictures are read through
// their masks, or 5-5-5 and 8-8-8 in the low bits when they carry none, each
// channel scaled to the full 0..255 range. Resolution and important colours
// are not carried.
Bitmap toDisplayFormat(const Bitmap& source);

// Converts only the pixels of area (exclusive Right and Bottom, clipped to
// the picture) into display, a display-format picture of the same size in
// either row order: a view keeps its copy current at the cost of the pixels
// that changed.
void convertArea(const Bitmap& source, Bitmap& display, const Area& area);

}  // namespace picture
