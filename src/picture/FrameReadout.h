#pragma once
// The frame's size and place as the status bar reads them out.
#include <string>

#include "Frame.h"

namespace picture {

// "W*H (Left, Top)" in picture pixels, e.g. "1920*1080 (312, 40)"; a frame
// with no pixels reads 0 for the size it lacks; empty while no frame is placed.
// Where the frame's size differs from its target (frameTarget), the target
// follows the size: "3840*2160 → 1920*1080 (312, 40)".
std::string frameReadout(const FrameState& frame);

}  // namespace picture
