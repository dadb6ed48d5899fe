/*
 * Checks a picture's size and depth before any memory is taken, works out its 4-byte-aligned row
 * length, and builds pictures either zero-filled or with only row tails zeroed. Both constructors
 * call setSize before allocating, so pixelBytes() only ever sizes a buffer for accepted
 * dimensions.
 */
#include "Bitmap.h"

#include <cstring>
#include <string>

#include "Error.h"

namespace picture {

namespace {
bool isSupportedDepth(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        return true;
    default:
        return false;
    }
}
}  // namespace

void checkPictureBounds(int64_t width, int64_t height, int bitsPerPixel)
{
    auto refuse = [](std::string reason) {
        throw Error(ErrorKind::InvalidGraphic, std::string(messages::invalidBitmap), std::move(reason));
    };
    if (!isSupportedDepth(bitsPerPixel))
        refuse(std::to_string(bitsPerPixel) + " bits per pixel");
    auto size = [&] { return std::to_string(width) + " x " + std::to_string(height); };
    if (width < 0 || height < 0 || width > maxPictureSide || height > maxPictureSide)
        refuse(size() + " beyond the largest side");
    // The product is taken in 64 bits. For example, width 65535 at 32 bits gives a stride of
    // 262140, times 65535 rows is about 1.7e10, which is above 2^30 and is refused.
    if (uint64_t(Bitmap::strideFor(int32_t(width), uint16_t(bitsPerPixel))) * uint64_t(height) > maxPixelBytes)
        refuse(size() + " at " + std::to_string(bitsPerPixel) + " bits beyond the largest picture");
}

size_t Bitmap::strideFor(int32_t width, uint16_t bitsPerPixel)
{
    // Bits are rounded up to whole 32-bit words. Width 3 at 24 bits gives (72+31)/32*4 = 12 bytes,
    // and width 1 at 1 bit gives 4.
    return (size_t(width) * bitsPerPixel + 31) / 32 * 4;
}

void Bitmap::setSize(int32_t width, int32_t height, uint16_t bitsPerPixel)
{
    // Throws before any field is assigned, so a refused size leaves the picture unchanged.
    checkPictureBounds(width, height, bitsPerPixel);
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
}

Bitmap::Bitmap(int32_t width, int32_t height, uint16_t bitsPerPixel)
{
    setSize(width, height, bitsPerPixel);
    pixels_ = PixelBuffer(pixelBytes());
}

Bitmap::Bitmap(int32_t width, int32_t height, uint16_t bitsPerPixel, Uninitialised)
{
    setSize(width, height, bitsPerPixel);
    pixels_ = PixelBuffer(pixelBytes(), uninitialised);
    zeroRowEnds();
}

// A row holds fewer than 32 bits past its last pixel (rows are whole 32-bit
// words), so they all lie in its last word; the pixels in that word are the
// caller's to write.
void Bitmap::zeroRowEnds()
{
    size_t rowBytes = stride();
    // A zero width gives stride 0, where rowBytes - 4 would wrap around.
    if (rowBytes == 0)
        return;
    for (int32_t y = 0; y < height_; ++y)
        std::memset(row(y) + rowBytes - 4, 0, 4);
}

Bitmap Bitmap::clone() const
{
    // Uninitialised is enough here because the memcpy below overwrites every byte, row tails
    // included.
    Bitmap copy(width_, height_, bitsPerPixel_, uninitialised);
    copy.topDown = topDown;
    copy.palette = palette;
    copy.masks = masks;
    copy.header = header;
    copy.xPelsPerMeter = xPelsPerMeter;
    copy.yPelsPerMeter = yPelsPerMeter;
    copy.importantColours = importantColours;
    // Skipped for an empty picture, where there are no bytes to copy.
    if (pixelBytes() != 0)
        std::memcpy(copy.pixels_.data(), pixels_.data(), pixelBytes());
    return copy;
}

}  // namespace picture
