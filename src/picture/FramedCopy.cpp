#include "FramedCopy.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "DisplayFormat.h"
#include "Int32.h"
#include "PixelSpans.h"
#include "XorOutline.h"

namespace picture {

namespace {

// Columns [begin, end) of the source that a run of `width` pixels from sx
// covers inside the picture; empty when it misses the picture.
struct ColumnsInside {
    int32_t begin = 0;
    int32_t end = 0;
};

ColumnsInside columnsInside(const Bitmap& source, int64_t sx, int32_t width)
{
    int64_t begin = std::max<int64_t>(sx, 0);
    int64_t end = std::min<int64_t>(sx + width, source.width());
    if (begin >= end)
        return {};
    return {int32_t(begin), int32_t(end)};
}

// The placed frame's outline, which is in the picture's pixels, as it lies
// in a copy of an area of the picture: inverting those pixels of the copy
// once more gives the picture's own, without touching the picture.
class OutlineInCopy {
public:
    OutlineInCopy(const Bitmap& picture, const FrameState& frame, const Area& area)
        : area_(area), bits_(picture.bitsPerPixel()), pen_(yellowPenValue(picture))
    {
        if (frame.HasSelection)
            strips_ = outlineStrips(picture, frame.Selection).strips;
    }

    // Row `row` of the copy holds picture row y from column area.Left on.
    void takeOut(uint8_t* row, int32_t y) const
    {
        for (const Area& strip : strips_) {
            const int32_t left = std::max(strip.Left, area_.Left), right = std::min(strip.Right, area_.Right);
            if (y >= strip.Top && y < strip.Bottom && left < right)
                xorSpan(row, left - area_.Left, right - area_.Left, bits_, pen_);
        }
    }

private:
    Area area_;
    uint16_t bits_;
    uint32_t pen_;
    std::array<Area, 4> strips_{};  // empty without a frame
};

}  // namespace

bool rowInside(const Bitmap& source, int64_t y)
{
    return y >= 0 && y < source.height();
}

Bitmap uninitialisedLike(const Bitmap& source, int32_t width, int32_t height)
{
    Bitmap copy(width, height, source.bitsPerPixel(), uninitialised);
    copy.palette = source.palette;
    copy.masks = source.masks;
    return copy;
}

void copyRowClipped(uint8_t* dst, const Bitmap& source, int64_t sy, int64_t sx, int32_t width, uint32_t white)
{
    uint16_t bits = source.bitsPerPixel();
    ColumnsInside inside = rowInside(source, sy) ? columnsInside(source, sx, width) : ColumnsInside{};
    if (inside.begin == inside.end) {
        fillSpan(dst, 0, width, bits, white);
        return;
    }
    int32_t first = int32_t(inside.begin - sx);
    int32_t last = int32_t(inside.end - sx);
    fillSpan(dst, 0, first, bits, white);
    copySpan(dst, first, source.row(int32_t(sy)), inside.begin, inside.end - inside.begin, bits);
    fillSpan(dst, last, width, bits, white);
}

void andRowClipped(uint8_t* dst, const Bitmap& source, int64_t sy, int64_t sx, int32_t width)
{
    if (!rowInside(source, sy))
        return;
    ColumnsInside inside = columnsInside(source, sx, width);
    andSpan(dst, int32_t(inside.begin - sx), source.row(int32_t(sy)), inside.begin, inside.end - inside.begin,
            source.bitsPerPixel());
}

Bitmap framedCopy(const Bitmap& source, const FrameRect& selection)
{
    const Area area = enclosedArea(selection);
    Bitmap copy = uninitialisedLike(source, area.width(), area.height());
    uint32_t white = whiteOf(source);
    for (int32_t y = 0; y < copy.height(); ++y)
        copyRowClipped(copy.row(y), source, int64_t(area.Top) + y, area.Left, copy.width(), white);
    return copy;
}

Bitmap regionCopy(const Bitmap& picture, const FrameState& frame)
{
    return frame.HasSelection ? framedCopy(picture, frame.Selection) : picture.clone();
}

Area copiedArea(const Bitmap& picture, const FrameState& frame)
{
    return frame.HasSelection ? enclosedArea(frame.Selection) : Area{0, 0, picture.width(), picture.height()};
}

void writeDisplayRows(const Bitmap& picture, const FrameState& frame, DisplayRows target)
{
    const Area area = copiedArea(picture, frame);
    if (area.empty())
        return;
    const OutlineInCopy outline(picture, frame, area);
    if (picture.bitsPerPixel() != 24) {
        Bitmap region = regionCopy(picture, frame);
        for (int32_t y = 0; y < region.height(); ++y)
            outline.takeOut(region.row(y), area.Top + y);
        const Bitmap display = toDisplayFormat(region);
        for (int32_t y = 0; y < display.height(); ++y)
            std::memcpy(target.first + size_t(y) * target.stride, display.row(y), size_t(display.width()) * 3);
        return;
    }
    // The display format is the 24-bit layout: each row is copied once, and
    // the outline taken out while the row is at hand.
    const uint32_t white = whiteOf(picture);
    for (int32_t y = 0; y < area.height(); ++y) {
        uint8_t* row = target.first + size_t(y) * target.stride;
        copyRowClipped(row, picture, int64_t(area.Top) + y, area.Left, area.width(), white);
        outline.takeOut(row, area.Top + y);
    }
}

}  // namespace picture
