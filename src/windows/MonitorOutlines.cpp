/*
 * Places each monitor's part of the real-size desktop frame on the picture, only when the
 * selection encloses exactly that frame's size.
 */
#include "MonitorOutlines.h"

#include "platform/Monitors.h"

std::vector<QRectF> realSizeFrameParts(const picture::FrameState& frame)
{
    if (!frame.HasSelection)
        return {};
    const picture::Area placed = picture::enclosedArea(frame.Selection);
    const std::optional<picture::RealSizeFrame> real = platform::realSizeDesktopFrame();
    if (!real || placed.width() != real->size.width || placed.height() != real->size.height)
        return {};
    std::vector<QRectF> parts;
    for (const picture::PictureRegion& part : real->parts)
        parts.emplace_back(placed.Left + part.left, placed.Top + part.top, part.width, part.height);
    return parts;
}
