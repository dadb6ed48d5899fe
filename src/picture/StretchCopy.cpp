#include "StretchCopy.h"

#include <algorithm>
#include <vector>

#include "Error.h"
#include "FramedCopy.h"
#include "Int32.h"
#include "PixelSpans.h"

namespace picture {

namespace {

// Rows are matched centre to centre, as nearest-neighbour sampling does: the
// source row (counted from the source rectangle's top) under the centre of
// destination row d, when `from` rows become `to`. A centre that falls
// exactly on the line between two rows takes the upper one.
int64_t sourceRowAt(int64_t d, int64_t from, int64_t to)
{
    return ((2 * d + 1) * from - 1) / (2 * to);
}

// The destination row under the centre of source row s, alike.
int64_t destinationRowAt(int64_t s, int64_t from, int64_t to)
{
    return ((2 * s + 1) * to - 1) / (2 * from);
}

// Growing (or keeping the height): each row is a copy of one source row.
void repeatRows(Bitmap& copy, const Bitmap& source, const Area& sourceArea, int32_t from, uint32_t white)
{
    for (int32_t y = 0; y < copy.height(); ++y)
        copyRowClipped(copy.row(y), source, int64_t(sourceArea.Top) + sourceRowAt(y, from, copy.height()),
                       sourceArea.Left, copy.width(), white);
}

// Shrinking: each source row goes into the row under its centre, the first
// by copying and the rest by AND. Rows outside the picture take no part; a
// row no picture row reaches is white.
void combineRows(Bitmap& copy, const Bitmap& source, const Area& sourceArea, int32_t from, uint32_t white)
{
    std::vector<bool> started(size_t(copy.height()), false);
    for (int32_t s = 0; s < from; ++s) {
        int64_t row = int64_t(sourceArea.Top) + s;
        if (!rowInside(source, row))
            continue;
        auto y = int32_t(destinationRowAt(s, from, copy.height()));
        if (started[size_t(y)]) {
            andRowClipped(copy.row(y), source, row, sourceArea.Left, copy.width());
        } else {
            copyRowClipped(copy.row(y), source, row, sourceArea.Left, copy.width(), white);
            started[size_t(y)] = true;
        }
    }
    for (int32_t y = 0; y < copy.height(); ++y)
        if (!started[size_t(y)])
            fillSpan(copy.row(y), 0, copy.width(), copy.bitsPerPixel(), white);
}

}  // namespace

int32_t convertedHeight(int32_t height, AspectConversion conversion)
{
    Int32 h = height;
    Int32 result = conversion == AspectConversion::FourThreeToFiveFour ? h * 32 / 30 : h * 30 / 32;
    return result.value();
}

Bitmap stretchRows(const Bitmap& source, const Area& sourceArea, int32_t height)
{
    if (sourceArea.width() <= 0 || height <= 0)
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    Bitmap copy = uninitialisedLike(source, sourceArea.width(), height);
    uint32_t white = whiteOf(source);
    int32_t from = std::max(sourceArea.height(), 0);
    if (from > 0 && height >= from)
        repeatRows(copy, source, sourceArea, from, white);
    else
        combineRows(copy, source, sourceArea, from, white);
    return copy;
}

Bitmap aspectCopy(const Bitmap& picture, const FrameState& frame, AspectConversion conversion)
{
    const Area source = frame.HasSelection ? enclosedArea(frame.Selection) : Area{0, 0, picture.width(), picture.height()};
    return stretchRows(picture, source, convertedHeight(source.height(), conversion));
}

}  // namespace picture
