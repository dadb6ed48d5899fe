/*
 * Decodes the first image of a GIF with giflib, which reads its bytes from a ReaderInput through a
 * callback. GifFile owns the giflib handle and turns its errors into exceptions, telling a
 * cut-short input from a malformed one. The decoder skips records up to the first image
 * descriptor, keeping the transparent index. It then reads rows in file order into a picture the
 * size of the logical screen: 8-bit with the colour table when the image is opaque and fills the
 * screen, otherwise 24-bit colour laid on white.
 */
#include "GifReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "DecodedPicture.h"
#include "ReaderInput.h"

namespace picture {

namespace {

// This is giflib's read callback: the ReaderInput was handed to DGifOpen as user data, and a
// negative count reads nothing.
int readBytes(GifFileType* gif, GifByteType* out, int count)
{
    auto& input = *static_cast<ReaderInput*>(gif->UserData);
    return int(input.read(std::span(out, size_t(std::max(count, 0)))));
}

class GifFile {
public:
    explicit GifFile(ReaderInput& input) : input_(input)
    {
        int error = 0;
        gif_ = DGifOpen(&input, readBytes, &error);
        if (!gif_)
            fail(error);
    }
    // When DGifOpen fails the constructor throws, so the destructor never runs with a null handle.
    ~GifFile() { DGifCloseFile(gif_, nullptr); }
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;
    GifFileType* operator->() const { return gif_; }
    GifFileType* get() const { return gif_; }

    void check(int result) const
    {
        if (result == GIF_ERROR)
            fail(gif_->Error);
    }

private:
    [[noreturn]] void fail(int error) const
    {
        // Running out of memory surfaces as std::bad_alloc. Other errors carry giflib's
        // description, or the bare code when there is none, and count as truncation when the input
        // ran out early.
        if (error == D_GIF_ERR_NOT_ENOUGH_MEM)
            throw std::bad_alloc();
        const char* description = GifErrorString(error);
        std::string reason = "giflib: " + std::string(description ? description : std::to_string(error));
        if (input_.cutShort())
            refuseTruncated(reason);
        refuseInvalid(reason);
    }

    ReaderInput& input_;
    GifFileType* gif_ = nullptr;
};

// Reads records up to the first image descriptor; the transparent index of
// the graphic control block before it, or NO_TRANSPARENT_COLOR.
int readToFirstImage(const GifFile& gif)
{
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        gif.check(DGifGetRecordType(gif.get(), &record));
        if (record == IMAGE_DESC_RECORD_TYPE) {
            gif.check(DGifGetImageDesc(gif.get()));
            return transparent;
        }
        if (record == TERMINATE_RECORD_TYPE)
            refuseInvalid("no image before the end");
        if (record != EXTENSION_RECORD_TYPE)
            continue;
        int code = 0;
        GifByteType* block = nullptr;
        gif.check(DGifGetExtension(gif.get(), &code, &block));
        // Each graphic control block overwrites the index, so the last one before the image
        // applies.
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparent = control.TransparentColor;
        }
        // The extension's remaining sub-blocks are read to the end, so that the next record type
        // is read from the right place.
        while (block)
            gif.check(DGifGetExtensionNext(gif.get(), &block));
    }
}

// The rows in the order the file holds them: top to bottom, or in the four
// passes of an interlaced image.
std::vector<int32_t> rowOrder(int32_t height, bool interlaced)
{
    std::vector<int32_t> order;
    order.reserve(size_t(height));
    if (!interlaced) {
        for (int32_t y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    // With height 10 the passes give rows 0, 8; then 4; then 2, 6; then 1, 3, 5, 7, 9.
    constexpr int32_t start[] = {0, 4, 2, 1};
    constexpr int32_t step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int32_t y = start[pass]; y < height; y += step[pass])
            order.push_back(y);
    }
    return order;
}

std::vector<PaletteEntry> paletteOf(const ColorMapObject& map)
{
    std::vector<PaletteEntry> palette;
    for (int i = 0; i < map.ColorCount; ++i)
        palette.push_back({map.Colors[i].Blue, map.Colors[i].Green, map.Colors[i].Red, 0});
    return palette;
}

// Indices to colours, the transparent one white and those past the table black.
void indicesToColours(const uint8_t* indices, uint8_t* bgr, int32_t width, const std::vector<PaletteEntry>& palette,
                      int transparent)
{
    for (int32_t x = 0; x < width; ++x, bgr += 3) {
        const int index = indices[x];
        PaletteEntry colour{};
        // Transparency is tested before the table, so a transparent index past the table still
        // reads white, while other indices past it stay zero.
        if (index == transparent)
            colour = {255, 255, 255, 0};
        else if (size_t(index) < palette.size())
            colour = palette[size_t(index)];
        bgr[0] = colour.blue;
        bgr[1] = colour.green;
        bgr[2] = colour.red;
    }
}

}  // namespace

Bitmap decodeGif(std::span<const uint8_t> bytes)
{
    ReaderInput input(bytes);
    return decodeGif(input);
}

Bitmap decodeGif(ReaderInput& input)
{
    GifFile gif(input);
    const int transparent = readToFirstImage(gif);
    const GifImageDesc& image = gif->Image;
    // The image's own colour table takes precedence over the global one.
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!map)
        refuseInvalid("no colour map");
    if (image.Width <= 0 || image.Height <= 0 || image.Left < 0 || image.Top < 0)
        refuseInvalid("a first image without pixels");
    // The screen the image is shown on, grown to the image where it reaches
    // past it (as browsers grow it): nothing of the image is lost.
    const int64_t screenWidth = std::max<int64_t>(gif->SWidth, int64_t(image.Left) + image.Width);
    // A screen 100 wide and an image 90 wide at Left 30 give a width of 120.
    const int64_t screenHeight = std::max<int64_t>(gif->SHeight, int64_t(image.Top) + image.Height);
    const bool wholeScreen = screenWidth == image.Width && screenHeight == image.Height;
    // Since Left and Top are never negative, wholeScreen means the image sits at (0, 0): opaque
    // rows land at their own y and need no white border.
    const bool opaque = transparent == NO_TRANSPARENT_COLOR && wholeScreen;
    Bitmap picture = allocateDecoded(screenWidth, screenHeight, opaque ? 8 : 24);
    std::vector<PaletteEntry> palette = paletteOf(*map);
    if (!wholeScreen) {
        // Around the image the screen shows nothing, as browsers show it:
        // laid on white as every transparent pixel is.
        for (int32_t y = 0; y < picture.height(); ++y)
            std::fill_n(picture.row(y), size_t(picture.width()) * 3, uint8_t(255));
    }
    // Opaque rows are read straight into the picture as indices; all others pass through this
    // one-row buffer and become colours.
    std::vector<uint8_t> indices(opaque ? 0 : size_t(image.Width));
    for (int32_t y : rowOrder(image.Height, image.Interlace)) {
        uint8_t* row = opaque ? picture.row(y) : indices.data();
        gif.check(DGifGetLine(gif.get(), row, image.Width));
        if (!opaque)
            indicesToColours(row, picture.row(image.Top + y) + size_t(image.Left) * 3, image.Width, palette,
                             transparent);
    }
    // Only the 8-bit picture keeps the table; the 24-bit one already holds its colours.
    if (opaque)
        picture.palette = std::move(palette);
    return picture;
}

}  // namespace picture
