#pragma once
// The copy of a framed region: a new picture of exactly the frame's size in
// the source's pixel layout, colour table and masks, the region copied one to
// one and white wherever the frame reaches past the picture.
#include <cstddef>
#include <cstdint>

#include "Bitmap.h"
#include "Frame.h"
#include "Rect.h"

namespace picture {

// A new picture of the given size in the source's layout (bits per pixel,
// colour table, masks) for a caller that writes every one of its pixels:
// until then they hold whatever the memory held (see Bitmap). Throws
// Error(InvalidGraphic) for a negative size or one beyond the bounds.
Bitmap uninitialisedLike(const Bitmap& source, int32_t width, int32_t height);

bool rowInside(const Bitmap& source, int64_t y);

// Fills dst (a row of a picture in the source's layout) with `width` pixels
// of source row sy from column sx on; where that lies outside the picture
// the pixels are `white`.
void copyRowClipped(uint8_t* dst, const Bitmap& source, int64_t sy, int64_t sx, int32_t width, uint32_t white);

// ANDs the part of the same run that lies inside the picture into dst.
void andRowClipped(uint8_t* dst, const Bitmap& source, int64_t sy, int64_t sx, int32_t width);

// The region under the frame (inclusive corners), Right - Left + 1 by
// Bottom - Top + 1 pixels. A colour-table picture's white is its entry
// nearest to white.
Bitmap framedCopy(const Bitmap& source, const FrameRect& selection);

// What the copy commands take: the framed region when a frame is placed,
// else the whole picture. The frame must be erased (FrameErased) first.
Bitmap regionCopy(const Bitmap& picture, const FrameState& frame);

// The pixels regionCopy takes: the frame's enclosed area, else the whole picture.
Area copiedArea(const Bitmap& picture, const FrameState& frame);

// Rows of display-format pixels (blue, green, red) owned by the caller: the
// top row at `first`, each next one `stride` bytes further.
struct DisplayRows {
    uint8_t* first = nullptr;
    size_t stride = 0;
};

// Writes the pixels copiedArea names in the display format into rows of at
// least 3 * its width bytes, white where they lie outside the picture. A
// placed frame's outline, which is drawn in the picture, is left out of the
// copy, and the picture is not touched. A 24-bit picture's rows are copied
// once, with no picture in between; other layouts go through regionCopy and
// the display conversion.
void writeDisplayRows(const Bitmap& picture, const FrameState& frame, DisplayRows target);

}  // namespace picture
