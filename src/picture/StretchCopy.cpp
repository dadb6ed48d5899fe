#include "StretchCopy.h"

#include "FramedCopy.h"
#include "Int32.h"
#include "PixelSpans.h"

namespace picture {

namespace {

// Source rows [begin, end), counted from the source rectangle's top, that
// make destination row d when `from` rows become `to`.
struct RowRange {
    int64_t begin;
    int64_t end;
};

int64_t ceilDiv(int64_t a, int64_t b)
{
    return (a + b - 1) / b;
}

RowRange sourceRowsFor(int64_t d, int64_t from, int64_t to)
{
    if (from <= 0)
        return {0, 0};
    if (to >= from) {
        int64_t row = d * from / to;
        return {row, row + 1};
    }
    return {ceilDiv(d * from, to), ceilDiv((d + 1) * from, to)};
}

}  // namespace

int32_t convertedHeight(int32_t height, AspectConversion conversion)
{
    Int32 h = height;
    Int32 result = conversion == AspectConversion::FourThreeToFiveFour ? h * 32 / 30 : h * 30 / 32;
    return result.value();
}

Bitmap stretchRows(const Bitmap& source, const Rect& sourceRect, int32_t height)
{
    Int32 width = Int32(sourceRect.Right) - sourceRect.Left;
    Int32 sourceHeight = Int32(sourceRect.Bottom) - sourceRect.Top;
    Bitmap copy = blankLike(source, width.value(), height);
    uint32_t white = whiteOf(source);
    for (int32_t y = 0; y < copy.height(); ++y) {
        RowRange rows = sourceRowsFor(y, sourceHeight.value(), height);
        int64_t first = int64_t(sourceRect.Top) + rows.begin;
        int64_t end = int64_t(sourceRect.Top) + rows.end;
        // Rows outside the picture leave white and take no part in the AND.
        while (first + 1 < end && !rowInside(source, first))
            ++first;
        uint8_t* dst = copy.row(y);
        if (first == end) {
            fillSpan(dst, 0, copy.width(), copy.bitsPerPixel(), white);
            continue;
        }
        copyRowClipped(dst, source, first, sourceRect.Left, copy.width(), white);
        for (int64_t row = first + 1; row < end; ++row)
            andRowClipped(dst, source, row, sourceRect.Left, copy.width());
    }
    return copy;
}

Bitmap aspectCopy(const Bitmap& picture, const FrameState& frame, AspectConversion conversion)
{
    const Rect& s = frame.Selection;
    Rect source = frame.HasSelection
                      ? Rect{s.Left, s.Top, (Int32(s.Right) + 1).value(), (Int32(s.Bottom) + 1).value()}
                      : Rect{0, 0, picture.width(), picture.height()};
    Int32 height = Int32(source.Bottom) - source.Top;
    return stretchRows(picture, source, convertedHeight(height.value(), conversion));
}

}  // namespace picture
