/*
 * Geometry of a wallpaper spread over several monitors. spannedPieces and centredPiece give, in
 * picture pixels, the area each monitor shows. physicalLayout walks the seams outward from the
 * first monitor to place every monitor in millimetres, and realSizeFrame scales that layout by the
 * densest monitor. spanningPictures uses that real-size frame only when the picture has exactly
 * its size, and otherwise cuts pieces with blit; composedDesktop blits pictures back into one
 * desktop-sized image.
 */
#include "DesktopPieces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace picture {

namespace {

// Half the room left over, rounded down: where a centred picture starts.
int64_t centredOffset(int64_t room, int64_t size)
{
    const int64_t left = room - size;
    // A negative room rounds toward minus infinity rather than toward zero: size 5 in room 2 gives
    // left -3 and offset -((3 + 1) / 2) = -2, not -1.
    return left >= 0 ? left / 2 : -((-left + 1) / 2);
}

bool overlap(int64_t begin1, int64_t end1, int64_t begin2, int64_t end2)
{
    // Half-open intervals: areas that only meet at an end do not overlap, so monitors touching at
    // a corner share no seam.
    return begin1 < end2 && begin2 < end1;
}

int64_t right(const ScreenArea& m)
{
    return int64_t(m.x) + m.width;
}

int64_t bottom(const ScreenArea& m)
{
    return int64_t(m.y) + m.height;
}

// `second` right of or below `first`, sharing part of that edge.
std::optional<Seam> seamBetween(std::span<const ScreenArea> monitors, size_t first, size_t second)
{
    const ScreenArea& a = monitors[first];
    const ScreenArea& b = monitors[second];
    // Only "right of" and "below" are tested; seams tries both orders of each pair, so a found
    // seam always has the left or upper monitor as first.
    if (right(a) == b.x && overlap(a.y, bottom(a), b.y, bottom(b)))
        return Seam{first, second, true};
    if (bottom(a) == b.y && overlap(a.x, right(a), b.x, right(b)))
        return Seam{first, second, false};
    return std::nullopt;
}

double mmPerPixelAcross(const MonitorPlace& m, bool sideBySide)
{
    // Millimetres per pixel horizontally when true, vertically when false; offsetAlongSeam passes
    // the negation, so the scale matches the direction the offset runs.
    return sideBySide ? m.widthMm / m.pixels.width : m.heightMm / m.pixels.height;
}

// The offset along a seam in millimetres: in the pixels of the monitor whose
// edge the other starts on.
double offsetAlongSeam(const MonitorPlace& first, const MonitorPlace& second, bool sideBySide)
{
    const int64_t pixels = sideBySide ? int64_t(second.pixels.y) - first.pixels.y
                                      : int64_t(second.pixels.x) - first.pixels.x;
    // A non-negative offset starts second along first's edge and is measured in first's pixels, a
    // negative one in second's: side by side with second.y 200 and first at 300 mm over 1000
    // pixels, along is 200 * 0.3 = 60 mm.
    const MonitorPlace& measured = pixels >= 0 ? first : second;
    return double(pixels) * mmPerPixelAcross(measured, !sideBySide);
}

// Copies `area` of `from` to `to` with the area's corner at (x, y); what lies
// outside either picture is left as `to` has it. Both are 24-bit.
void blit(const Bitmap& from, const Area& area, Bitmap& to, int64_t x, int64_t y)
{
    // Source columns are limited by the area, by the source picture and by the destination: column
    // c lands at x + c - area.Left, so c must lie in [area.Left - x, area.Left - x + to.width()).
    const int64_t firstColumn = std::max<int64_t>({area.Left, 0, int64_t(area.Left) - x});
    const int64_t endColumn =
        std::min<int64_t>({area.Right, from.width(), int64_t(area.Left) + (int64_t(to.width()) - x)});
    if (firstColumn >= endColumn)
        return;
    // Rows are clipped to the source here and to the destination by the skip below.
    for (int64_t sy = std::max<int64_t>(area.Top, 0); sy < std::min<int64_t>(area.Bottom, from.height()); ++sy) {
        const int64_t ty = y + (sy - area.Top);
        if (ty < 0 || ty >= to.height())
            continue;
        std::memcpy(to.row(int32_t(ty)) + (x + firstColumn - area.Left) * 3, from.row(int32_t(sy)) + firstColumn * 3,
                    size_t(endColumn - firstColumn) * 3);
    }
}

std::vector<ScreenArea> pixelAreas(std::span<const MonitorPlace> monitors)
{
    std::vector<ScreenArea> areas;
    for (const MonitorPlace& m : monitors)
        areas.push_back(m.pixels);
    return areas;
}

}  // namespace

std::vector<Area> spannedPieces(FramePreset size, std::span<const ScreenArea> monitors)
{
    const ScreenArea bounds = desktopBounds(monitors);
    // A picture larger than the desktop gets a negative offset, so its corner lies up and left of
    // the desktop's; each piece is the monitor's rectangle moved by that corner.
    const int64_t x = bounds.x + centredOffset(bounds.width, size.width);
    const int64_t y = bounds.y + centredOffset(bounds.height, size.height);
    std::vector<Area> pieces;
    for (const ScreenArea& m : monitors)
        pieces.push_back({int32_t(m.x - x), int32_t(m.y - y), int32_t(right(m) - x), int32_t(bottom(m) - y)});
    return pieces;
}

Area centredPiece(FramePreset size, FramePreset monitor)
{
    // Negating the offset turns the picture's place on the monitor into the monitor's place on the
    // picture: a 100-wide picture on a 300-wide monitor gives Left -100 and Right 200.
    const auto x = int32_t(-centredOffset(monitor.width, size.width));
    const auto y = int32_t(-centredOffset(monitor.height, size.height));
    return {x, y, x + monitor.width, y + monitor.height};
}

std::vector<Seam> seams(std::span<const ScreenArea> monitors)
{
    std::vector<Seam> found;
    // Every ordered pair is tried with i outermost, which yields the first-then-second order that
    // physicalLayout's gapsMm indices follow.
    for (size_t i = 0; i < monitors.size(); ++i)
        for (size_t j = 0; j < monitors.size(); ++j)
            if (i != j)
                if (std::optional<Seam> seam = seamBetween(monitors, i, j))
                    found.push_back(*seam);
    return found;
}

std::optional<std::vector<PhysicalPlace>> physicalLayout(std::span<const MonitorPlace> monitors,
                                                         std::span<const double> gapsMm)
{
    if (monitors.empty())
        return std::nullopt;
    for (const MonitorPlace& m : monitors)
        if (!(m.widthMm > 0) || !(m.heightMm > 0) || m.pixels.width <= 0 || m.pixels.height <= 0)
            return std::nullopt;
    const std::vector<Seam> joins = seams(pixelAreas(monitors));
    std::vector<std::optional<PhysicalPlace>> placed(monitors.size());
    // The first monitor anchors the layout at the origin. Each pass places the unplaced end of any
    // seam from its placed end, until a pass places nothing. Seams with both ends placed are
    // skipped, so in a loop of monitors the place comes from the first seam that reaches it.
    placed[0] = PhysicalPlace{0, 0, monitors[0].widthMm, monitors[0].heightMm};
    for (bool more = true; more;) {
        more = false;
        for (size_t i = 0; i < joins.size(); ++i) {
            const Seam& s = joins[i];
            if (placed[s.first].has_value() == placed[s.second].has_value())
                continue;
            const double gap = i < gapsMm.size() ? gapsMm[i] : 0.0;
            const MonitorPlace& a = monitors[s.first];
            const MonitorPlace& b = monitors[s.second];
            const double along = offsetAlongSeam(a, b, s.sideBySide);
            // The second's corner less the first's: across the seam and along it.
            const double dx = s.sideBySide ? a.widthMm + gap : along;
            const double dy = s.sideBySide ? along : a.heightMm + gap;
            if (placed[s.first])
                placed[s.second] = PhysicalPlace{placed[s.first]->x + dx, placed[s.first]->y + dy, b.widthMm, b.heightMm};
            else
                placed[s.first] = PhysicalPlace{placed[s.second]->x - dx, placed[s.second]->y - dy, a.widthMm, a.heightMm};
            more = true;
        }
    }
    std::vector<PhysicalPlace> layout;
    for (const std::optional<PhysicalPlace>& place : placed) {
        // A monitor that no chain of seams links to the first has no place, and then there is no
        // layout.
        if (!place)
            return std::nullopt;
        layout.push_back(*place);
    }
    // Shifts everything so the leftmost and topmost edges sit at 0, since monitors may have been
    // placed above or left of the first.
    double left = layout[0].x, top = layout[0].y;
    for (const PhysicalPlace& p : layout) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
    }
    for (PhysicalPlace& p : layout) {
        p.x -= left;
        p.y -= top;
    }
    return layout;
}

std::optional<RealSizeFrame> realSizeFrame(std::span<const MonitorPlace> monitors, std::span<const double> gapsMm)
{
    const std::optional<std::vector<PhysicalPlace>> layout = physicalLayout(monitors, gapsMm);
    if (!layout)
        return std::nullopt;
    double density = 0, width = 0, height = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        // Density is the most pixels per millimetre of any monitor in either direction: 1920 px
        // over 527 mm (about 3.64) and 2560 px over 597 mm (about 4.29) give 4.29.
        density = std::max({density, monitors[i].pixels.width / monitors[i].widthMm,
                            monitors[i].pixels.height / monitors[i].heightMm});
        width = std::max(width, (*layout)[i].x + (*layout)[i].width);
        height = std::max(height, (*layout)[i].y + (*layout)[i].height);
    }
    RealSizeFrame frame;
    frame.size = {int32_t(std::lround(width * density)), int32_t(std::lround(height * density))};
    // A frame wider or taller than maxPictureSide gives nothing.
    if (frame.size.width > maxPictureSide || frame.size.height > maxPictureSide)
        return std::nullopt;
    for (const PhysicalPlace& p : *layout)
        frame.parts.push_back({p.x * density, p.y * density, p.width * density, p.height * density});
    return frame;
}

Bitmap cutPiece(const Bitmap& picture, const Area& area)
{
    // blit writes only where the area overlaps the picture; the rest keeps the new bitmap's
    // initial pixels.
    Bitmap piece(area.width(), area.height(), 24);
    blit(picture, area, piece, 0, 0);
    return piece;
}

std::vector<Bitmap> spanningPictures(const Bitmap& picture, std::span<const MonitorPlace> monitors,
                                     std::span<const double> gapsMm)
{
    const std::vector<ScreenArea> areas = pixelAreas(monitors);
    const FramePreset size{picture.width(), picture.height()};
    const FramePreset span = desktopSpan(areas);
    const std::optional<RealSizeFrame> realSize = realSizeFrame(monitors, gapsMm);
    // Real-size parts need the picture to match the frame exactly; when the frame also equals the
    // pixel desktop's size, the plain cut is taken.
    const bool physical = realSize && realSize->size.width == size.width && realSize->size.height == size.height &&
                          !(span.width == size.width && span.height == size.height);
    std::vector<Bitmap> pictures;
    const std::vector<Area> pieces = spannedPieces(size, areas);
    for (size_t i = 0; i < monitors.size(); ++i) {
        const FramePreset monitor{monitors[i].pixels.width, monitors[i].pixels.height};
        // realSize->parts and pieces are both in monitor order, so index i belongs to monitor i.
        pictures.push_back(physical ? resampledRegion(picture, realSize->parts[i], monitor) : cutPiece(picture, pieces[i]));
    }
    return pictures;
}

Bitmap composedDesktop(std::span<const ScreenArea> monitors, std::span<const Bitmap* const> pictures)
{
    const ScreenArea bounds = desktopBounds(monitors);
    Bitmap desktop(bounds.width, bounds.height, 24);
    // Monitors or pictures beyond the shorter of the two lists are ignored.
    for (size_t i = 0; i < monitors.size() && i < pictures.size(); ++i) {
        if (!pictures[i])
            continue;
        const ScreenArea& m = monitors[i];
        const Area piece = centredPiece({pictures[i]->width(), pictures[i]->height()}, {m.width, m.height});
        // The destination offset is the monitor's corner relative to the desktop's top-left,
        // computed in 64 bits.
        blit(*pictures[i], piece, desktop, int64_t(m.x) - bounds.x, int64_t(m.y) - bounds.y);
    }
    return desktop;
}

}  // namespace picture
