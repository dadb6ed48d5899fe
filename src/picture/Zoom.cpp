/*
 * Computes display scales as whole percentages from 1 to 100: the display size at a scale, the
 * next of the 100, 50 and 25 steps in either direction, the largest scale at which a picture fits
 * an area, and the indicator's text and enabled items. Each function taking a scale first rejects
 * one outside 1 to 100.
 */
#include "Zoom.h"

#include <algorithm>
#include <array>

namespace picture {

namespace {

constexpr int32_t largestZoom = 100;
constexpr int32_t smallestStep = 25;
// The steps the enlarge and reduce commands go through, largest first.
constexpr std::array<int32_t, 3> zoomSteps{100, 50, 25};

bool isZoom(int32_t zoom)
{
    return zoom >= 1 && zoom <= largestZoom;
}

// The largest scale at which `pictureSide` * zoom / 100 stays within `areaSide`.
int64_t largestZoomWithin(int64_t pictureSide, int64_t areaSide)
{
    // floor(P * z / 100) <= A exactly when P * z < 100 * (A + 1).
    return (100 * (std::max<int64_t>(areaSide, 0) + 1) - 1) / pictureSide;
}

}  // namespace

std::optional<PictureSize> displaySize(int32_t zoom, PictureSize picture)
{
    if (!isZoom(zoom))
        return std::nullopt;
    return PictureSize{int32_t(int64_t(picture.width) * zoom / 100), int32_t(int64_t(picture.height) * zoom / 100)};
}

std::optional<int32_t> zoomStep(int32_t zoom, ZoomDirection direction)
{
    if (!isZoom(zoom))
        return std::nullopt;
    if (direction == ZoomDirection::Reduce) {
        // zoomSteps is in descending order, so the first step below the scale is the nearest one:
        // reducing from 60 gives 50, and from 25 gives nothing.
        const auto below = std::ranges::find_if(zoomSteps, [zoom](int32_t step) { return step < zoom; });
        return below == zoomSteps.end() ? std::nullopt : std::optional<int32_t>(*below);
    }
    // Searched from the smallest step upward: enlarging from 30 gives 50, and from 100 gives
    // nothing.
    const auto above = std::ranges::find_if(zoomSteps.rbegin(), zoomSteps.rend(), [zoom](int32_t step) { return step > zoom; });
    return above == zoomSteps.rend() ? std::nullopt : std::optional<int32_t>(*above);
}

int32_t wholePictureZoom(PictureSize picture, PictureSize area)
{
    const int64_t zoom = std::min({int64_t(largestZoom), largestZoomWithin(picture.width, area.width),
                                   largestZoomWithin(picture.height, area.height)});
    // A small area can bring the quotient below 1. For example, width 10000 in a 50-pixel area
    // gives (5100 - 1) / 10000 = 0, which is raised to 1.
    return int32_t(std::max<int64_t>(zoom, 1));
}

std::optional<ZoomIndicator> zoomIndicator(int32_t zoom)
{
    if (!isZoom(zoom))
        return std::nullopt;
    // For example, 50 gives "50%" with both items enabled, and 25 gives "25%" with reduce
    // disabled.
    return ZoomIndicator{std::to_string(zoom) + "%", zoom < largestZoom, zoom > smallestStep};
}

}  // namespace picture
