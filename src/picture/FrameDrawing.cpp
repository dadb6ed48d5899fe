#include "FrameDrawing.h"

#include "XorOutline.h"

namespace picture {

namespace {

void appendTouched(std::vector<Area>& touched, const OutlineStrips& outline)
{
    for (const Area& strip : outline.strips)
        if (!strip.empty())
            touched.push_back(strip);
}

}  // namespace

PictureSize sizeOf(const Bitmap& picture)
{
    return {picture.width(), picture.height()};
}

std::vector<Area> DrawFrame(const FrameState& frame, Bitmap& picture)
{
    std::vector<Area> touched;
    appendTouched(touched, drawOutline(picture, frame.Selection));
    return touched;
}

std::vector<Area> MoveFrame(FrameState& frame, Bitmap& picture, const FrameRect& r)
{
    std::vector<Area> touched;
    if (frame.HasSelection)
        appendTouched(touched, outlineStrips(picture, frame.Selection));
    frame.Selection = r;
    appendTouched(touched, outlineStrips(picture, frame.Selection));
    // Erasing the old outline and drawing the new one in one sweep: XOR does
    // not care about the order, and rows shared by both are touched once.
    invertStrips(picture, touched);
    return touched;
}

std::vector<Area> SetPresetArea(FrameState& frame, Bitmap& picture, int32_t width, int32_t height)
{
    auto touched = MoveFrame(frame, picture, choosePreset(frame, sizeOf(picture), width, height));
    frame.HasSelection = true;
    return touched;
}

FrameErased::FrameErased(const FrameState& frame, Bitmap& picture) : frame_(frame), picture_(picture)
{
    if (frame_.HasSelection)
        drawOutline(picture_, frame_.Selection);
}

FrameErased::~FrameErased()
{
    if (frame_.HasSelection)
        drawOutline(picture_, frame_.Selection);
}

}  // namespace picture
