#include "LargestFrame.h"

#include <algorithm>
#include <cstdint>

#include "FrameDrawing.h"

namespace picture {

namespace {

// a * b / c rounded to the nearest whole number, for positive operands.
int64_t scaledRounded(int64_t a, int64_t b, int64_t c)
{
    return (2 * a * b + c) / (2 * c);
}

}  // namespace

std::optional<FramePreset> frameTarget(const FrameState& frame)
{
    if (!frame.HasSelection)
        return std::nullopt;
    return FramePreset{frame.PresetRect.Right, frame.PresetRect.Bottom};
}

FrameRect largestFrameOfShape(PictureSize picture, FramePreset target)
{
    const int64_t width = picture.width, height = picture.height;
    // Compared by cross products: is the picture wider than the target's shape?
    if (width * target.height > height * target.width) {
        const int64_t columns = std::clamp<int64_t>(scaledRounded(height, target.width, target.height), 1, width);
        return presetPlacement(picture, int32_t(columns), picture.height);
    }
    const int64_t rows = std::clamp<int64_t>(scaledRounded(width, target.height, target.width), 1, height);
    return presetPlacement(picture, picture.width, int32_t(rows));
}

std::vector<Area> SetLargestFrame(FrameState& frame, Bitmap& picture)
{
    const std::optional<FramePreset> target = frameTarget(frame);
    if (!target || picture.empty())
        return {};
    return MoveFrame(frame, picture, largestFrameOfShape(sizeOf(picture), *target));
}

}  // namespace picture
