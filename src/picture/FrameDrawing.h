#pragma once
// The frame operations of a document window on its state and its picture.
// Each returns the strips of the picture it changed, so the window repaints
// only those.
#include <vector>

#include "Bitmap.h"
#include "Frame.h"
#include "FrameGeometry.h"
#include "Rect.h"

namespace picture {

PictureSize sizeOf(const Bitmap& picture);

// Draws the outline of Selection once: shows an erased frame, erases a shown one.
std::vector<Area> DrawFrame(const FrameState& frame, Bitmap& picture);

// Erases the frame shown (if one has been placed), stores r as Selection and
// draws it. The only writer of Selection.
std::vector<Area> MoveFrame(FrameState& frame, Bitmap& picture, const FrameRect& r);

// Places a width x height frame centred on the picture with that aspect for
// resizing, draws it (erasing any earlier frame) and marks the frame placed.
std::vector<Area> SetPresetArea(FrameState& frame, Bitmap& picture, int32_t width, int32_t height);

// Erases a shown frame for as long as it lives and draws it back when it
// ends, also when the work in between fails, so the copy commands take
// picture pixels only and leave the frame as it was.
class FrameErased {
public:
    FrameErased(const FrameState& frame, Bitmap& picture);
    ~FrameErased();
    FrameErased(const FrameErased&) = delete;
    FrameErased& operator=(const FrameErased&) = delete;

private:
    const FrameState& frame_;
    Bitmap& picture_;
};

}  // namespace picture
