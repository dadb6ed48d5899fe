#pragma once
// The selection frame's outline, drawn with a yellow pen 4 pixels wide in XOR
// mode straight into the picture's pixels: drawing the same outline twice
// restores every byte.
#include <array>
#include <span>

#include "Bitmap.h"
#include "Rect.h"

namespace picture {

// The pen colour, yellow, as a pixel value of the picture.
uint32_t yellowPenValue(const Bitmap& picture);

// The parts of the picture an outline covers: one strip per stroke, clipped
// to the picture, exclusive Right and Bottom; an empty strip has no area.
struct OutlineStrips {
    std::array<Area, 4> strips;
};

// The outline of the frame (inclusive corners; any coordinates) is four
// strokes, clockwise from the top-left corner: along the top, down the right
// side, back along the bottom, up the left side. A stroke from (x0, y) to
// (x1, y) covers columns min - 2 ... max + 1 and rows y - 2 ... y + 1
// (upright strokes likewise).
OutlineStrips outlineStrips(const Bitmap& picture, const FrameRect& frame);

// Inverts every pixel of each strip once against the pen, so where strips
// overlap the pixels are inverted once per strip. The strips are swept row by
// row together, so that strips sharing rows (an outline being erased and the
// next one drawn) touch each row's memory once.
void invertStrips(Bitmap& picture, std::span<const Area> strips);

// Draws the outline: costs in proportion to the outline, never to the picture.
OutlineStrips drawOutline(Bitmap& picture, const FrameRect& frame);

}  // namespace picture
