#include "Zoom.h"

namespace picture {

std::optional<PictureSize> displaySize(int32_t zoom, PictureSize picture)
{
    int32_t divisor;
    switch (zoom) {
    case 100: divisor = 1; break;
    case 50: divisor = 2; break;
    case 25: divisor = 4; break;
    default: return std::nullopt;
    }
    return PictureSize{picture.width / divisor, picture.height / divisor};
}

std::optional<int32_t> zoomStep(int32_t zoom, ZoomDirection direction)
{
    bool reduce = direction == ZoomDirection::Reduce;
    switch (zoom) {
    case 100: return reduce ? std::optional<int32_t>(50) : std::nullopt;
    case 50: return reduce ? 25 : 100;
    case 25: return reduce ? std::nullopt : std::optional<int32_t>(50);
    default: return std::nullopt;
    }
}

std::optional<ZoomIndicator> zoomIndicator(int32_t zoom)
{
    switch (zoom) {
    case 100: return ZoomIndicator{"100%", false, true};
    case 50: return ZoomIndicator{"50%", true, true};
    case 25: return ZoomIndicator{"25%", true, false};
    default: return std::nullopt;
    }
}

}  // namespace picture
