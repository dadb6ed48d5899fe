/*
 * Builds the status-bar text from the frame's enclosed area, its target size and its top-left
 * corner.
 */
#include "FrameReadout.h"

#include <algorithm>

#include "LargestFrame.h"
#include "Rect.h"

namespace picture {

std::string frameReadout(const FrameState& frame)
{
    if (!frame.HasSelection)
        return {};
    const FrameRect& s = frame.Selection;
    // A frame turned inside out holds no pixels: its size reads 0, never less.
    const Area pixels = enclosedArea(s);
    const int32_t width = std::max(pixels.width(), 0), height = std::max(pixels.height(), 0);
    std::string text = std::to_string(width) + "*" + std::to_string(height);
    const std::optional<FramePreset> target = frameTarget(frame);
    // The target is shown only when its width and height are both positive and differ from the
    // frame's own size.
    if (target && target->width > 0 && target->height > 0 && (target->width != width || target->height != height))
        text += " → " + std::to_string(target->width) + "*" + std::to_string(target->height);
    return text + " (" + std::to_string(s.Left) + ", " + std::to_string(s.Top) + ")";
}

}  // namespace picture
