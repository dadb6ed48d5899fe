#pragma once
// Resampling a region of a picture to another size with a Lanczos-3 filter
// on the sRGB values, the quality photo tools give by default. When
// shrinking, the filter's support widens with the factor, so detail finer
// than the new pixels is averaged away instead of aliasing. Taps that fall
// past the region's edges are left out and the rest weighted up to a sum of
// one; where the region reaches past the picture it holds white, as a copy
// of it would. The result is the same on every machine and with any number
// of threads: each output pixel is one fixed sum.
#include <cstdint>

#include "Bitmap.h"
#include "Frame.h"
#include "FramePresets.h"
#include "Rect.h"

namespace picture {

// The pixels of `area` of a 24-bit picture resampled to a new display-format
// picture of `size`. Throws Error(EmptyPicture) for an empty area and
// Error(InvalidGraphic) when the area or the size lies beyond the bounds a
// picture may have.
Bitmap resampled(const Bitmap& picture, const Area& area, FramePreset size);

// A region of a picture in fractional pixels: its left and top edges and its
// size, all in the picture's pixels.
struct PictureRegion {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The same for a region whose edges need not fall on pixel edges, as a
// monitor's part of a picture laid out by physical size does. The filter
// reads only the picture's pixels under the region. Throws Error(EmptyPicture)
// for a region without pixels or outside the picture.
Bitmap resampledRegion(const Bitmap& picture, const PictureRegion& region, FramePreset size);

// What the copy commands take (the framed region, else the whole picture) of
// a picture of any layout, resampled to `size` in the display format. The
// frame must be erased (FrameErased) first.
Bitmap resampledCopy(const Bitmap& picture, const FrameState& frame, FramePreset size);

}  // namespace picture
