#pragma once
// A frame's target, the screen size it is cut for, and the largest frame of
// that shape a picture holds: the whole width or the whole height of the
// picture, whichever the shape allows.
#include <optional>
#include <vector>

#include "Bitmap.h"
#include "Frame.h"
#include "FrameGeometry.h"
#include "FramePresets.h"
#include "Rect.h"

namespace picture {

// The size a placed frame is cut for: the preset, monitor or screen size it
// was placed with, which stays while the frame is moved or resized. Nothing
// when no frame is placed.
std::optional<FramePreset> frameTarget(const FrameState& frame);

// The largest frame of the target's shape that lies within the picture,
// centred on it as a preset is. The side that does not fill the picture is
// the target's scaled by the same factor, rounded to the nearest pixel. Both
// the picture and the target must have pixels.
FrameRect largestFrameOfShape(PictureSize picture, FramePreset target);

// Moves a placed frame to the largest frame of its target's shape, drawing
// it as MoveFrame does; the target, and so the resize aspect, stays.
// Returns the strips of the picture it changed; nothing without a frame.
std::vector<Area> SetLargestFrame(FrameState& frame, Bitmap& picture);

}  // namespace picture
