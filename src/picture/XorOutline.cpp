/*
 * Works out which parts of the picture a 4-pixel pen covers along the four sides of a selection
 * frame, and XORs those parts with the picture's yellow pixel value. outlineStrips widens each
 * stroke by 2 pixels on each side in 64-bit arithmetic, then clips it to the picture. invertStrips
 * sweeps once over the rows that the non-empty strips span. drawOutline chains the two and returns
 * the strips it inverted.
 */
#include "XorOutline.h"

#include <algorithm>

#include "PixelSpans.h"

namespace picture {

namespace {

// Half-open bounds of one stroke before clipping, in 64 bits so that frames
// dragged near the ends of the 32-bit range cannot overflow.
struct Span64 {
    int64_t begin;
    int64_t end;
};

Span64 penCover(int64_t a, int64_t b)
{
    // Example: a = 10, b = 3 gives {1, 12}, which is columns 1 to 11, that is, min - 2 up to max +
    // 1.
    return {std::min(a, b) - 2, std::max(a, b) + 2};
}

Area clipped(Span64 columns, Span64 rows, const Bitmap& picture)
{
    auto clip = [](Span64 s, int32_t size) {
        // Both ends are clamped into [0, size], so a stroke wholly off one side collapses to begin
        // == end; for example {-8, -3} becomes {0, 0}.
        return Span64{std::clamp<int64_t>(s.begin, 0, size), std::clamp<int64_t>(s.end, 0, size)};
    };
    Span64 c = clip(columns, picture.width());
    Span64 r = clip(rows, picture.height());
    // A span left empty in either direction gives an empty Area, not one with negative size.
    if (c.begin >= c.end || r.begin >= r.end)
        return {};
    return {int32_t(c.begin), int32_t(r.begin), int32_t(c.end), int32_t(r.end)};
}

}  // namespace

uint32_t yellowPenValue(const Bitmap& picture)
{
    return encodeColour(picture, 255, 255, 0);
}

OutlineStrips outlineStrips(const Bitmap& picture, const FrameRect& frame)
{
    int64_t left = frame.Left, top = frame.Top, right = frame.Right, bottom = frame.Bottom;
    return {{
        clipped(penCover(left, right), penCover(top, top), picture),        // MoveTo(Left, Top), LineTo(Right, Top)
        clipped(penCover(right, right), penCover(top, bottom), picture),    // LineTo(Right, Bottom)
        clipped(penCover(right, left), penCover(bottom, bottom), picture),  // LineTo(Left, Bottom)
        clipped(penCover(left, left), penCover(bottom, top), picture),      // LineTo(Left, Top)
    }};
}

void invertStrips(Bitmap& picture, std::span<const Area> strips)
{
    // top starts at the height and bottom at 0, so when every strip is empty the row loop below
    // runs zero times.
    int32_t top = picture.height(), bottom = 0;
    for (const Area& strip : strips)
        if (!strip.empty()) {
            top = std::min(top, strip.Top);
            bottom = std::max(bottom, strip.Bottom);
        }
    uint32_t pen = yellowPenValue(picture);
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t* row = picture.row(y);
        for (const Area& strip : strips)
            if (y >= strip.Top && y < strip.Bottom)
                xorSpan(row, strip.Left, strip.Right, picture.bitsPerPixel(), pen);
    }
}

OutlineStrips drawOutline(Bitmap& picture, const FrameRect& frame)
{
    OutlineStrips outline = outlineStrips(picture, frame);
    invertStrips(picture, outline.strips);
    return outline;
}

}  // namespace picture
