#pragma once
// The display scales of a document: the steps of 100, 50 and 25 percent of
// its picture, and any whole percentage up to 100 at which the whole picture
// fits its window.
#include <cstdint>
#include <optional>
#include <string>

#include "FrameGeometry.h"

namespace picture {

// The client size at the scale: W * zoom / 100 x H * zoom / 100 (so W x H,
// W / 2 x H / 2 or W / 4 x H / 4 at the steps), always from the picture's
// full size. Nothing for a scale outside 1 to 100 (a window whose Zoom is 0).
std::optional<PictureSize> displaySize(int32_t zoom, PictureSize picture);

enum class ZoomDirection { Enlarge, Reduce };

// The scale one step away: 100 -> 50 -> 25 when reducing, back when
// enlarging; from a scale between the steps, the next step above or below
// it. Nothing when the step does not apply (reducing at or below 25 %,
// enlarging at 100 %, or at 0), and then nothing changes.
std::optional<int32_t> zoomStep(int32_t zoom, ZoomDirection direction);

// The largest scale at or below 100 % at which the picture's display size
// fits within `area`; 1 % when even that does not fit. The picture must
// have pixels.
int32_t wholePictureZoom(PictureSize picture, PictureSize area);

// What the zoom text and the enlarge and reduce items show for a scale.
struct ZoomIndicator {
    std::string text;
    bool enlargeEnabled;
    bool reduceEnabled;
};
std::optional<ZoomIndicator> zoomIndicator(int32_t zoom);

}  // namespace picture
