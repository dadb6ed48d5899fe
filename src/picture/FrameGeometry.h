#pragma once
// The selection frame's geometry and its mouse drags, as pure steps on the
// document's FrameState. The document window feeds pointer events in display
// pixels and hands the rectangle a step returns to MoveFrame (FrameDrawing.h).
// All arithmetic is signed 32-bit, products before divisions, divisions
// truncating toward zero.
#include <cstdint>
#include <optional>

#include "Frame.h"
#include "Int32.h"
#include "Rect.h"

namespace picture {

struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A width x height frame centred on the picture: always exactly that size,
// overhanging on both sides (negative Left or Top) when the picture is smaller.
FrameRect presetPlacement(PictureSize picture, int32_t width, int32_t height);

// AspectRect := (0, 0, PresetRect.Right, PresetRect.Bottom).
void UpdateAspect(FrameState& frame);

// Makes width x height the preset (PresetRect and, through UpdateAspect, the
// resize aspect) and returns the frame to place, centred on the picture.
FrameRect choosePreset(FrameState& frame, PictureSize picture, int32_t width, int32_t height);

// Pointer motion in display pixels as picture pixels: motion * 100 / zoom.
// zoom must not be 0.
Int32 pictureMotion(Int32 displayMotion, Int32 zoom);

// The frame moved by (dx, dy) picture pixels. A frame that lay wholly inside
// the picture is pushed back inside at the edges it crossed, its size kept;
// any other frame moves without limit.
FrameRect moveStep(const FrameRect& selection, Int32 dx, Int32 dy, PictureSize picture);

// The frame's right edge moved by dx picture pixels, the height following at
// the preset's (H + 1) / (W + 1) but never below one row while it has
// columns, the top-left corner fixed. It never gets narrower than 2 pixels,
// and its Right and Bottom stay inside the picture (so a frame whose Left
// lies past the picture turns inside out, and has no pixels).
// aspect is the AspectRect (0, 0, W, H).
FrameRect resizeStep(const FrameRect& selection, Int32 dx, const FrameRect& aspect, PictureSize picture);

enum class MouseButton { Left, Right, Middle };

// With a frame placed, the left button starts a move drag and the right
// button a resize drag, both from the pointer at (x, y).
void frameMouseDown(FrameState& frame, MouseButton button, int32_t x, int32_t y);

// Releasing any button ends both drags.
void frameMouseUp(FrameState& frame);

// A pointer move to (x, y): the move step if moving, then the resize step if
// resizing (which then sees no horizontal motion, as the move step has taken
// it). Returns the rectangle to hand to MoveFrame, or nothing when no drag
// runs. zoom is the window's display scale in percent; at 0 (nothing was
// ever placed in the window) drags are ignored.
std::optional<FrameRect> frameMouseMove(FrameState& frame, int32_t zoom, int32_t x, int32_t y, PictureSize picture);

enum class ArrowKey { Left, Right, Up, Down };

// An arrow key on a placed frame: the move step of a left drag by one picture
// pixel that way, ten when tenfold, whatever the zoom. Nothing without a frame.
std::optional<FrameRect> frameKeyStep(const FrameState& frame, ArrowKey key, bool tenfold, PictureSize picture);

}  // namespace picture
