#include "FrameReadout.h"

#include <algorithm>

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
    return std::to_string(width) + "*" + std::to_string(height) + " (" + std::to_string(s.Left) + ", " +
           std::to_string(s.Top) + ")";
}

}  // namespace picture
