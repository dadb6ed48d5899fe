#pragma once
// A wallpaper across several monitors: where a picture lies on the desktop,
// the piece of it each monitor shows, the monitors laid out by their physical
// size with the bezels between them, and a desktop-sized picture composed of
// the monitors' pieces for desktops that take only one picture for all.
// Places and sizes are in device pixels unless named millimetres.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "Bitmap.h"
#include "Rect.h"
#include "Resample.h"
#include "ScreenSizes.h"

namespace picture {

// One monitor: its place on the desktop and its physical size, 0 where the
// monitor does not tell it.
struct MonitorPlace {
    ScreenArea pixels;
    double widthMm = 0;
    double heightMm = 0;
};

// The pixels of a picture of `size` that each monitor shows when the picture
// spans the desktop: a picture of the desktop's size fills it, any other is
// centred on it (a piece may then reach past the picture). One area a
// monitor, in the monitors' order, in the picture's pixels.
std::vector<Area> spannedPieces(FramePreset size, std::span<const ScreenArea> monitors);

// The pixels of a picture of `size` shown centred on a monitor of `monitor`'s size.
Area centredPiece(FramePreset size, FramePreset monitor);

// Two monitors that touch: `second` lies right of `first` (sideBySide) or
// below it, sharing part of that edge.
struct Seam {
    size_t first = 0;
    size_t second = 0;
    bool sideBySide = true;

    friend bool operator==(const Seam&, const Seam&) = default;
};

// Every pair of monitors that touch, ordered by `first` then `second`: the
// places a bezel gap lies.
std::vector<Seam> seams(std::span<const ScreenArea> monitors);

// A monitor's place in the physical layout, in millimetres from the layout's
// top-left corner.
struct PhysicalPlace {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The monitors laid out by their physical size: each seam's second monitor
// lies `gapsMm[i]` beyond its first (0 for seams past the list's end), with
// the offset along the seam as the pixel layout has it, measured in the
// pixels of the monitor that reaches further along. Nothing when a monitor
// has no physical size or touches no other (it would have no place).
std::optional<std::vector<PhysicalPlace>> physicalLayout(std::span<const MonitorPlace> monitors,
                                                         std::span<const double> gapsMm);

// The whole-desktop frame at the monitors' physical sizes: the frame's size
// in the picture's pixels, at the density of the densest monitor so that no
// monitor's part is enlarged, and each monitor's part of it.
struct RealSizeFrame {
    FramePreset size{0, 0};
    std::vector<PictureRegion> parts;
};
std::optional<RealSizeFrame> realSizeFrame(std::span<const MonitorPlace> monitors, std::span<const double> gapsMm);

// The pixels of `area` of a 24-bit picture, black where the area reaches past
// the picture, as a desktop shows around a picture smaller than its monitor.
Bitmap cutPiece(const Bitmap& picture, const Area& area);

// Each monitor's own picture when `picture` (24-bit) spans the desktop: a
// picture of the real-size frame's size (and not the pixel desktop's) has
// each monitor's part resampled to that monitor's pixels; any other is cut
// as spannedPieces places it.
std::vector<Bitmap> spanningPictures(const Bitmap& picture, std::span<const MonitorPlace> monitors,
                                     std::span<const double> gapsMm);

// A desktop-sized picture with each monitor's picture centred on its place;
// black where a monitor has none (a null entry) and between monitors.
Bitmap composedDesktop(std::span<const ScreenArea> monitors, std::span<const Bitmap* const> pictures);

}  // namespace picture
