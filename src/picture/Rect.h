#pragma once
// The two kinds of rectangle the program uses, kept apart by type: a frame
// names its corner pixels, an area names the pixels it holds.
#include <cstdint>

#include "Int32.h"

namespace picture {

// A selection frame and the preset and aspect rectangles beside it:
// inclusive corners, so the frame is Right - Left + 1 pixels wide. Left and
// Top may be negative and Right and Bottom past the picture.
struct FrameRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// A set of pixels: columns Left ... Right - 1 and rows Top ... Bottom - 1.
struct Area {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool empty() const { return Left >= Right || Top >= Bottom; }
    // In the frame rules' 32-bit arithmetic, so a frame dragged without
    // limit gives the sizes those rules give.
    int32_t width() const { return (Int32(Right) - Left).value(); }
    int32_t height() const { return (Int32(Bottom) - Top).value(); }
    friend bool operator==(const Area&, const Area&) = default;
};

// The pixels a frame encloses, its corners included, in the frame rules'
// 32-bit arithmetic.
inline Area enclosedArea(const FrameRect& frame)
{
    return {frame.Left, frame.Top, (Int32(frame.Right) + 1).value(), (Int32(frame.Bottom) + 1).value()};
}

}  // namespace picture
