#include "FrameReadout.h"

#include "Int32.h"

namespace picture {

std::string frameReadout(const FrameState& frame)
{
    if (!frame.HasSelection)
        return {};
    const FrameRect& s = frame.Selection;
    const Int32 width = Int32(s.Right) - s.Left + 1, height = Int32(s.Bottom) - s.Top + 1;
    return std::to_string(width.value()) + "*" + std::to_string(height.value()) + " (" + std::to_string(s.Left) +
           ", " + std::to_string(s.Top) + ")";
}

}  // namespace picture
