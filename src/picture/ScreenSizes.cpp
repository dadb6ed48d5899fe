/*
 * Finds the smallest rectangle around all monitors, widening in 64-bit arithmetic, and writes
 * sizes as captions.
 */
#include "ScreenSizes.h"

#include <algorithm>

namespace picture {

ScreenArea desktopBounds(std::span<const ScreenArea> monitors)
{
    // No monitors gives an all-zero area, so desktopSpan gives 0 by 0.
    if (monitors.empty())
        return {};
    // Seeded from the first monitor, not zero, so a desktop at negative places keeps them:
    // monitors at x -1920 and 0, each 1920 wide, give left -1920, width 3840.
    int64_t left = monitors[0].x, top = monitors[0].y;
    int64_t right = left + monitors[0].width, bottom = top + monitors[0].height;
    for (const ScreenArea& m : monitors) {
        left = std::min<int64_t>(left, m.x);
        top = std::min<int64_t>(top, m.y);
        right = std::max<int64_t>(right, int64_t(m.x) + m.width);
        bottom = std::max<int64_t>(bottom, int64_t(m.y) + m.height);
    }
    return {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

FramePreset desktopSpan(std::span<const ScreenArea> monitors)
{
    const ScreenArea bounds = desktopBounds(monitors);
    return {bounds.width, bounds.height};
}

std::string sizeCaption(FramePreset size)
{
    return std::to_string(size.width) + "*" + std::to_string(size.height);
}

}  // namespace picture
