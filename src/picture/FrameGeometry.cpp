/*
 * Turns preset choices, pointer drags and arrow keys into new frame rectangles. A preset is
 * centred on the picture and fixes the aspect that resizes keep. Mouse-down records which drag
 * runs and where the pointer was; each move converts the motion since then into picture pixels and
 * applies the move and resize steps. Selection is never written here: the caller passes each
 * returned rectangle on to be drawn.
 */
#include "FrameGeometry.h"

namespace picture {

namespace {

// Corners are inclusive, so Right must stay below the width: in an 800-pixel-wide picture the last
// column is 799.
bool liesWhollyInside(const FrameRect& r, PictureSize picture)
{
    return r.Left >= 0 && r.Top >= 0 && r.Right < picture.width && r.Bottom < picture.height;
}

// Each crossed edge shifts the opposite one by the same amount, keeping the size: with width 800,
// Left 790 and Right 829 become 760 and 799.
FrameRect pushedBackInside(FrameRect r, PictureSize picture)
{
    Int32 pw = picture.width, ph = picture.height;
    if (r.Left < 0) {
        r.Right = (Int32(r.Right) - r.Left).value();
        r.Left = 0;
    }
    if (r.Top < 0) {
        r.Bottom = (Int32(r.Bottom) - r.Top).value();
        r.Top = 0;
    }
    if (Int32(r.Right) >= pw) {
        r.Left = (Int32(r.Left) - (Int32(r.Right) - pw + 1)).value();
        r.Right = (pw - 1).value();
    }
    if (Int32(r.Bottom) >= ph) {
        r.Top = (Int32(r.Top) - (Int32(r.Bottom) - ph + 1)).value();
        r.Bottom = (ph - 1).value();
    }
    return r;
}

// Rows of a frame `width` pixels wide at the aspect: width * (H + 1) / (W + 1),
// and at least one while it has columns: the widest screens' shapes (21:9,
// 32:9) would give a frame a few pixels wide no row at all.
Int32 rowsFor(Int32 width, const FrameRect& aspect)
{
    const Int32 rows = width * (Int32(aspect.Bottom) + 1) / (Int32(aspect.Right) + 1);
    return width > 0 && rows < 1 ? Int32(1) : rows;
}

Int32 columnsFor(Int32 height, const FrameRect& aspect)
{
    return height * (Int32(aspect.Right) + 1) / (Int32(aspect.Bottom) + 1);
}

}  // namespace

// Halving truncates toward zero: a 1000 by 700 picture and a 1280 by 1024 preset give Left -140,
// Top -162 and Right 1139.
FrameRect presetPlacement(PictureSize picture, int32_t width, int32_t height)
{
    Int32 left = (Int32(picture.width) - width) / 2;
    Int32 top = (Int32(picture.height) - height) / 2;
    return {left.value(), top.value(), (left + width - 1).value(), (top + height - 1).value()};
}

// PresetRect keeps the width and height in Right and Bottom, which is why rowsFor and columnsFor
// add one to each.
void UpdateAspect(FrameState& frame)
{
    frame.AspectRect = {0, 0, frame.PresetRect.Right, frame.PresetRect.Bottom};
}

FrameRect choosePreset(FrameState& frame, PictureSize picture, int32_t width, int32_t height)
{
    frame.PresetRect = {0, 0, width, height};
    UpdateAspect(frame);
    return presetPlacement(picture, width, height);
}

// At zoom 200, a motion of 15 display pixels gives 7 and a motion of -15 gives -7.
Int32 pictureMotion(Int32 displayMotion, Int32 zoom)
{
    return displayMotion * 100 / zoom;
}

FrameRect moveStep(const FrameRect& selection, Int32 dx, Int32 dy, PictureSize picture)
{
    FrameRect r{(dx + selection.Left).value(), (dy + selection.Top).value(), (dx + selection.Right).value(),
           (dy + selection.Bottom).value()};
    // The test looks at the frame before the step, so a frame that already overhangs the picture
    // moves freely.
    return liesWhollyInside(selection, picture) ? pushedBackInside(r, picture) : r;
}

FrameRect resizeStep(const FrameRect& selection, Int32 dx, const FrameRect& aspect, PictureSize picture)
{
    // A preset of width or height -1 would divide by zero; no command makes one.
    if (aspect.Right == -1 || aspect.Bottom == -1)
        return selection;
    Int32 left = selection.Left, top = selection.Top;
    Int32 right = dx + selection.Right;
    // With aspect (0, 0, 1024, 768), a width of 513 columns gives 513 * 769 / 1025 = 384 rows.
    Int32 bottom = top + rowsFor(right - left + 1, aspect) - 1;
    // A right edge dragged onto or past the left one leaves two columns, with the height for two.
    if (left >= right) {
        right = left + 1;
        bottom = top + rowsFor(2, aspect) - 1;
    }
    if (right >= picture.width) {
        right = Int32(picture.width) - 1;
        bottom = top + rowsFor(right - left + 1, aspect) - 1;
    }
    // Clamping the bottom recomputes the width from the height, so the aspect also holds at the
    // picture's lower edge.
    if (bottom >= picture.height) {
        bottom = Int32(picture.height) - 1;
        right = left + columnsFor(bottom - top + 1, aspect) - 1;
    }
    return {left.value(), top.value(), right.value(), bottom.value()};
}

void frameMouseDown(FrameState& frame, MouseButton button, int32_t x, int32_t y)
{
    if (!frame.HasSelection || button == MouseButton::Middle)
        return;
    (button == MouseButton::Left ? frame.Moving : frame.Resizing) = true;
    frame.LastX = x;
    frame.LastY = y;
}

void frameMouseUp(FrameState& frame)
{
    frame.Moving = false;
    frame.Resizing = false;
}

std::optional<FrameRect> frameMouseMove(FrameState& frame, int32_t zoom, int32_t x, int32_t y, PictureSize picture)
{
    // Checking zoom first keeps pictureMotion from dividing by zero.
    if (zoom == 0 || !(frame.Moving || frame.Resizing))
        return std::nullopt;
    Int32 dx = pictureMotion(Int32(x) - frame.LastX, zoom);
    Int32 dy = pictureMotion(Int32(y) - frame.LastY, zoom);
    frame.LastX = x;
    frame.LastY = y;
    FrameRect r = frame.Selection;
    if (frame.Moving)
        r = moveStep(r, dx, dy, picture);
    // After the move step the pointer's motion is used up: the resize step
    // only recomputes the height from the width.
    if (frame.Resizing)
        r = resizeStep(r, frame.Moving ? Int32(0) : dx, frame.AspectRect, picture);
    return r;
}

std::optional<FrameRect> frameKeyStep(const FrameState& frame, ArrowKey key, bool tenfold, PictureSize picture)
{
    if (!frame.HasSelection)
        return std::nullopt;
    const int32_t step = tenfold ? 10 : 1;
    switch (key) {
    case ArrowKey::Left: return moveStep(frame.Selection, -step, 0, picture);
    case ArrowKey::Right: return moveStep(frame.Selection, step, 0, picture);
    case ArrowKey::Up: return moveStep(frame.Selection, 0, -step, picture);
    case ArrowKey::Down: return moveStep(frame.Selection, 0, step, picture);
    }
    return std::nullopt;
}

}  // namespace picture
