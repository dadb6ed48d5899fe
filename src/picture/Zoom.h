#pragma once
// The display scales of a document: 100, 50 and 25 percent of its picture.
#include <cstdint>
#include <optional>
#include <string_view>

#include "FrameGeometry.h"

namespace picture {

// The client size at the scale: W x H, W / 2 x H / 2 or W / 4 x H / 4, always
// from the picture's full size. Nothing for any other scale (a window whose
// Zoom is 0).
std::optional<PictureSize> displaySize(int32_t zoom, PictureSize picture);

enum class ZoomDirection { Enlarge, Reduce };

// The scale one step away: 100 -> 50 -> 25 when reducing, back when
// enlarging. Nothing when the step does not apply (at either end, or at any
// other scale), and then nothing changes.
std::optional<int32_t> zoomStep(int32_t zoom, ZoomDirection direction);

// What the zoom text and the enlarge and reduce items show for a scale.
struct ZoomIndicator {
    std::string_view text;
    bool enlargeEnabled;
    bool reduceEnabled;
};
std::optional<ZoomIndicator> zoomIndicator(int32_t zoom);

}  // namespace picture
