#include "PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "ColourProfile.h"
#include "DecodedPicture.h"
#include "ReaderInput.h"

namespace picture {

namespace {

enum class Layout {
    Indexed,  // the file's own palette indices, 1, 4 or 8 bits
    Gray,     // 8-bit gray levels
    Colour,   // blue, green, red
    Alpha,    // blue, green, red, alpha, then laid on white
    Alpha16   // the same in 16-bit channels, most significant byte first
};

// Everything the steps run under libpng's error jump share: a plain struct,
// so that the jump skips no destructor.
struct PngDecode {
    png_structp png;
    png_infop info;
    ReaderInput* input;
    Layout layout;
    int passes;
    uint8_t* topRow;    // row 0 of the picture
    ptrdiff_t rowStep;  // from one row to the next one down
    int32_t height;
    int32_t width;
    uint8_t* alphaRows;  // one row of blue, green, red, alpha, or all of them when interlaced
    char failure[128];   // libpng's message when it stopped
};

void readBytes(png_structp png, png_bytep out, size_t count)
{
    auto& d = *static_cast<PngDecode*>(png_get_io_ptr(png));
    if (d.input->read(std::span(out, count)) < count)
        png_error(png, "data ends early");
}

void stopOnError(png_structp png, png_const_charp message)
{
    auto& d = *static_cast<PngDecode*>(png_get_error_ptr(png));
    std::snprintf(d.failure, sizeof d.failure, "libpng: %s", message ? message : "");
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

bool runTrapped(PngDecode& d, void (*step)(PngDecode&))
{
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    step(d);
    return true;
}

void runOrThrow(PngDecode& d, void (*step)(PngDecode&))
{
    if (!runTrapped(d, step)) {
        if (d.input->cutShort())
            refuseTruncated(d.failure);
        refuseInvalid(d.failure);
    }
}

void readInfo(PngDecode& d)
{
    png_set_read_fn(d.png, &d, readBytes);
    png_set_user_limits(d.png, maxPictureSide, maxPictureSide);
    // Only the pixels, palette and transparency make the picture. libpng
    // would hold each text chunk whole in memory, as long as its length
    // field says, so a file of a few bytes could make it ask for gigabytes:
    // every other chunk is passed over unread.
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // But for the statements of the colours, which libpng checks and keeps
    // (a profile up to its own limit of 8 MB).
    static const png_byte colourChunks[] = "iCCP\0sRGB\0gAMA\0cHRM";
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_AS_DEFAULT, colourChunks, 4);
    png_read_info(d.png, d.info);
}

Layout layoutOf(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const bool transparent = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (transparent)
        return png_get_bit_depth(png, info) == 16 ? Layout::Alpha16 : Layout::Alpha;
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        return Layout::Indexed;
    if (colourType == PNG_COLOR_TYPE_GRAY)
        return Layout::Gray;
    return Layout::Colour;
}

bool hasAlpha(Layout layout)
{
    return layout == Layout::Alpha || layout == Layout::Alpha16;
}

size_t alphaPixelSize(Layout layout)
{
    return layout == Layout::Alpha16 ? 8 : 4;
}

uint16_t bitsPerPixelOf(Layout layout, int bitDepth)
{
    switch (layout) {
    case Layout::Indexed: return uint16_t(bitDepth == 2 ? 8 : bitDepth);
    case Layout::Gray: return 8;
    default: return 24;
    }
}

// What libpng must hand over per row once the transforms are set.
size_t rowBytesOf(Layout layout, const Bitmap& picture)
{
    if (hasAlpha(layout))
        return size_t(picture.width()) * alphaPixelSize(layout);
    return (size_t(picture.width()) * picture.bitsPerPixel() + 7) / 8;
}

void chooseTransforms(PngDecode& d)
{
    if (d.layout != Layout::Alpha16)
        png_set_scale_16(d.png);
    if (d.layout == Layout::Indexed) {
        if (png_get_bit_depth(d.png, d.info) == 2)
            png_set_packing(d.png);
    } else if (d.layout == Layout::Gray) {
        png_set_expand_gray_1_2_4_to_8(d.png);
    } else {
        png_set_expand(d.png);
        png_set_gray_to_rgb(d.png);
        png_set_bgr(d.png);
    }
    d.passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
}

uint8_t* rowTarget(PngDecode& d, int32_t y)
{
    if (!hasAlpha(d.layout))
        return d.topRow + ptrdiff_t(y) * d.rowStep;
    const size_t alphaRow = d.passes > 1 ? size_t(y) : 0;
    return d.alphaRows + alphaRow * size_t(d.width) * alphaPixelSize(d.layout);
}

// 16-bit channels are laid on white before they are rounded, as Paste does.
void layRowOnWhite(PngDecode& d, int32_t y)
{
    const uint8_t* in = rowTarget(d, y);
    uint8_t* out = d.topRow + ptrdiff_t(y) * d.rowStep;
    if (d.layout == Layout::Alpha) {
        layOnWhite(in, out, d.width);
        return;
    }
    for (int32_t x = 0; x < d.width; ++x, in += 8, out += 3) {
        auto channel = [&](int i) { return uint16_t(in[2 * i] << 8 | in[2 * i + 1]); };
        for (int i = 0; i < 3; ++i)
            out[i] = overWhite16(channel(i), channel(3));
    }
}

// An interlaced file fills each row over several passes, so its rows with
// alpha are all kept until the last pass.
void readRows(PngDecode& d)
{
    for (int pass = 0; pass < d.passes; ++pass) {
        for (int32_t y = 0; y < d.height; ++y) {
            png_read_row(d.png, rowTarget(d, y), nullptr);
            if (hasAlpha(d.layout) && d.passes == 1)
                layRowOnWhite(d, y);
        }
    }
    if (hasAlpha(d.layout) && d.passes > 1) {
        for (int32_t y = 0; y < d.height; ++y)
            layRowOnWhite(d, y);
    }
    png_read_end(d.png, nullptr);
}

std::vector<PaletteEntry> paletteOf(png_structp png, png_infop info)
{
    png_colorp colours = nullptr;
    int count = 0;
    std::vector<PaletteEntry> palette;
    if (png_get_PLTE(png, info, &colours, &count) == PNG_INFO_PLTE) {
        for (int i = 0; i < count; ++i)
            palette.push_back({colours[i].blue, colours[i].green, colours[i].red, 0});
    }
    return palette;
}

// An sRGB chunk says sRGB; a profile says its colours; else gAMA and cHRM
// give the curve and the primaries, the missing one taken as sRGB's.
void convertStatedColours(png_structp png, png_infop info, Bitmap& picture)
{
    if (png_get_valid(png, info, PNG_INFO_sRGB))
        return;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileSize) == PNG_INFO_iCCP) {
        convertProfileToSrgb(picture, std::span<const uint8_t>(profile, profileSize));
        return;
    }
    double gamma = 0;
    double c[8];
    const bool hasGamma = png_get_gAMA(png, info, &gamma) == PNG_INFO_gAMA && gamma > 0;
    const bool hasPrimaries = png_get_cHRM(png, info, &c[6], &c[7], &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]) ==
                              PNG_INFO_cHRM;
    if (hasGamma || hasPrimaries)
        convertPrimariesToSrgb(picture, hasPrimaries ? c : nullptr, hasGamma ? 1 / gamma : 0);
}

class ReadStruct {
public:
    explicit ReadStruct(PngDecode& d) : d_(d)
    {
        d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, stopOnError, ignoreWarning);
        if (d.png)
            d.info = png_create_info_struct(d.png);
        if (!d.png || !d.info)
            throw std::bad_alloc();
    }
    ~ReadStruct() { png_destroy_read_struct(&d_.png, &d_.info, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

private:
    PngDecode& d_;
};

}  // namespace

Bitmap decodePng(std::span<const uint8_t> bytes)
{
    ReaderInput input(bytes);
    return decodePng(input);
}

Bitmap decodePng(ReaderInput& input)
{
    PngDecode d{};
    d.input = &input;
    ReadStruct readStruct(d);
    runOrThrow(d, readInfo);
    d.layout = layoutOf(d.png, d.info);
    Bitmap picture = allocateDecoded(png_get_image_width(d.png, d.info), png_get_image_height(d.png, d.info),
                                     bitsPerPixelOf(d.layout, png_get_bit_depth(d.png, d.info)));
    runOrThrow(d, chooseTransforms);
    if (png_get_rowbytes(d.png, d.info) != rowBytesOf(d.layout, picture))
        refuseInvalid("rows of an unexpected length");
    d.width = picture.width();
    d.height = picture.height();
    d.topRow = picture.row(0);
    d.rowStep = picture.height() > 1 ? picture.row(1) - picture.row(0) : 0;
    std::vector<uint8_t> alphaRows;
    if (hasAlpha(d.layout)) {
        alphaRows.resize(size_t(d.width) * alphaPixelSize(d.layout) * (d.passes > 1 ? size_t(d.height) : 1));
        d.alphaRows = alphaRows.data();
    }
    runOrThrow(d, readRows);
    if (d.layout == Layout::Indexed) {
        picture.palette = paletteOf(d.png, d.info);
        clearRowEnds(picture);
    } else if (d.layout == Layout::Gray) {
        picture.palette = grayLevels();
    }
    convertStatedColours(d.png, d.info, picture);
    return picture;
}

}  // namespace picture
