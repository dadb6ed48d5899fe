#include "FramedCopy.h"

#include <algorithm>

#include "Int32.h"
#include "PixelSpans.h"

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

Bitmap framedCopy(const Bitmap& source, const Rect& selection)
{
    Int32 width = Int32(selection.Right) - selection.Left + 1;
    Int32 height = Int32(selection.Bottom) - selection.Top + 1;
    Bitmap copy = uninitialisedLike(source, width.value(), height.value());
    uint32_t white = whiteOf(source);
    for (int32_t y = 0; y < copy.height(); ++y)
        copyRowClipped(copy.row(y), source, int64_t(selection.Top) + y, selection.Left, copy.width(), white);
    return copy;
}

Bitmap regionCopy(const Bitmap& picture, const FrameState& frame)
{
    return frame.HasSelection ? framedCopy(picture, frame.Selection) : picture.clone();
}

}  // namespace picture
