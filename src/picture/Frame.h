#pragma once
// The selection frame of one document and the state of its mouse drags.
// Frame coordinates are picture pixels; pointer positions are display pixels,
// turned into picture pixels at the window's zoom.
#include <cstdint>

#include "Rect.h"

namespace picture {

struct FrameState {
    bool Moving = false;       // a left-button move drag is in progress
    bool Resizing = false;     // a right-button resize drag is in progress
    int32_t LastX = 0;         // pointer at the previous drag event, display pixels
    int32_t LastY = 0;
    FrameRect PresetRect;      // (0, 0, W, H) of the preset last chosen
    FrameRect AspectRect;      // copy of PresetRect fixing the resize's aspect
    FrameRect Selection;       // the frame; Left and Top may be negative
    bool HasSelection = false; // a frame has been placed and is drawn in the picture
};

}  // namespace picture
