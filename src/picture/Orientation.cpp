/*
 * Rebuilds a picture the way an EXIF or TIFF orientation tag says to show it. It walks each row of
 * the shown picture and copies whole pixels from the stored one. storedPlace maps a shown position
 * back to its stored one. That map is linear, so two points per row give a constant byte step, and
 * copyPixels copies along it with a fixed-size memcpy. Orientations 5 to 8 swap the width with the
 * height and the two resolutions with each other.
 */
#include "Orientation.h"

#include <cstring>

namespace picture {

namespace {

bool swapsSides(int orientation)
{
    // Tags 5 to 8 are the ones that transpose, so the shown width is the stored height.
    return orientation >= 5;
}

// Where the pixel shown at (x, y) lies in the stored picture of width w and height h.
struct StoredPlace {
    int32_t x;
    int32_t y;
};

StoredPlace storedPlace(int orientation, int32_t x, int32_t y, int32_t w, int32_t h)
{
    switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    // Example for 6 with stored w=4, h=3: the shown picture is 3 wide. Shown (0,0) comes from
    // stored (0,2) and shown (1,0) from stored (0,1).
    case 6: return {y, h - 1 - x};
    case 7: return {w - 1 - y, h - 1 - x};
    case 8: return {w - 1 - y, x};
    default: return {x, y};
    }
}

// One shown row: pixels of a fixed size, the stored place moving by step.
template <size_t pixelSize>
void copyPixels(const uint8_t* in, ptrdiff_t step, uint8_t* out, int32_t count)
{
    for (int32_t x = 0; x < count; ++x, in += step, out += pixelSize)
        std::memcpy(out, in, pixelSize);
}

}  // namespace

Bitmap shownUpright(Bitmap picture, int orientation)
{
    // Below 8 bits per pixel several pixels share a byte, which whole-byte copies cannot move one
    // by one. Such pictures, and empty ones, come back unchanged.
    if (orientation < 2 || orientation > 8 || picture.bitsPerPixel() < 8 || picture.empty())
        return picture;
    const int32_t w = picture.width();
    const int32_t h = picture.height();
    const size_t pixelSize = picture.bitsPerPixel() / 8u;
    Bitmap shown(swapsSides(orientation) ? h : w, swapsSides(orientation) ? w : h, picture.bitsPerPixel(),
                 uninitialised);
    for (int32_t y = 0; y < shown.height(); ++y) {
        uint8_t* out = shown.row(y);
        // Along a shown row the stored place moves by a fixed step.
        const StoredPlace first = storedPlace(orientation, 0, y, w, h);
        // For a one-pixel-wide row the second point equals the first, and no step is needed.
        const StoredPlace second = storedPlace(orientation, shown.width() > 1 ? 1 : 0, y, w, h);
        // The step is the difference between the two pixels' addresses, taken through row(), so it
        // covers row stride and row order.
        const ptrdiff_t step = shown.width() > 1
                                   ? (picture.row(second.y) + second.x * ptrdiff_t(pixelSize)) -
                                         (picture.row(first.y) + first.x * ptrdiff_t(pixelSize))
                                   : 0;
        const uint8_t* in = picture.row(first.y) + first.x * ptrdiff_t(pixelSize);
        switch (pixelSize) {
        case 1: copyPixels<1>(in, step, out, shown.width()); break;
        case 2: copyPixels<2>(in, step, out, shown.width()); break;
        case 3: copyPixels<3>(in, step, out, shown.width()); break;
        default: copyPixels<4>(in, step, out, shown.width()); break;
        }
    }
    // The palette can be moved because the picture was taken by value and is not used afterwards.
    shown.palette = std::move(picture.palette);
    shown.masks = picture.masks;
    shown.header = picture.header;
    // The resolutions follow their axes, so a quarter turn swaps them.
    shown.xPelsPerMeter = swapsSides(orientation) ? picture.yPelsPerMeter : picture.xPelsPerMeter;
    shown.yPelsPerMeter = swapsSides(orientation) ? picture.xPelsPerMeter : picture.yPelsPerMeter;
    shown.importantColours = picture.importantColours;
    return shown;
}

}  // namespace picture
