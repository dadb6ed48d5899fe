/*
 * Encodes a picture into PNG bytes in memory through libpng. encodePng passes pictures PNG can
 * hold as they are, and other pictures as their display-format copy, to encodeInPngDepth. That
 * function picks the colour type and palette, sets up the libpng structs through WriteStruct and
 * runs writeAll under runTrapped's error jump. writeBytes appends each output chunk to the vector
 * and flags a failed append, so that the failure surfaces as std::bad_alloc rather than as a write
 * error.
 */
#include "PngWriter.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>

#include "DecodedPicture.h"
#include "DisplayFormat.h"
#include "Error.h"
#include "FileIo.h"

namespace picture {

namespace {

// What the steps run under libpng's error jump share: a plain struct, so
// that the jump skips no destructor.
struct PngEncode {
    png_structp png;
    png_infop info;
    const Bitmap* picture;
    int colourType;
    const png_color* palette;
    int paletteSize;
    std::vector<uint8_t>* out;
    bool outOfMemory;
};

// The allocation failure is caught here so that no C++ exception unwinds through libpng's frames;
// the caller leaves through png_error instead.
bool appendBytes(std::vector<uint8_t>& out, const uint8_t* bytes, size_t count)
{
    try {
        out.insert(out.end(), bytes, bytes + count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void writeBytes(png_structp png, png_bytep bytes, size_t count)
{
    auto& e = *static_cast<PngEncode*>(png_get_io_ptr(png));
    if (!appendBytes(*e.out, bytes, count)) {
        // Set before png_error, which does not return, so encodeInPngDepth can tell running out of
        // memory from other failures.
        e.outOfMemory = true;
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

// libpng's message is dropped; the jump lands in runTrapped's setjmp.
void stopOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void writeAll(PngEncode& e)
{
    const Bitmap& picture = *e.picture;
    png_set_write_fn(e.png, &e, writeBytes, flushNothing);
    // Palette files keep the picture's 1, 4 or 8 bits per index; gray and RGB files use 8 bits per
    // channel.
    const int bitDepth = e.colourType == PNG_COLOR_TYPE_PALETTE ? picture.bitsPerPixel() : 8;
    png_set_IHDR(e.png, e.info, png_uint_32(picture.width()), png_uint_32(picture.height()), bitDepth, e.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (e.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(e.png, e.info, e.palette, e.paletteSize);
    // Every picture is sRGB once opened; the file says so for other programs.
    png_set_sRGB(e.png, e.info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(e.png, e.info);
    // The rows hold blue, green, red, so libpng is told to swap them into PNG's red, green, blue
    // order.
    if (e.colourType == PNG_COLOR_TYPE_RGB)
        png_set_bgr(e.png);
    for (int32_t y = 0; y < picture.height(); ++y)
        png_write_row(e.png, picture.row(y));
    png_write_end(e.png, e.info);
}

bool runTrapped(PngEncode& e)
{
    if (setjmp(png_jmpbuf(e.png)))
        return false;
    writeAll(e);
    return true;
}

// The largest palette index any pixel uses.
int largestIndex(const Bitmap& picture)
{
    const int bits = picture.bitsPerPixel();
    const int perByte = 8 / bits;
    const size_t usedBytes = (size_t(picture.width()) * size_t(bits) + 7) / 8;
    int largest = 0;
    for (int32_t y = 0; y < picture.height(); ++y) {
        const uint8_t* row = picture.row(y);
        for (size_t i = 0; i < usedBytes; ++i) {
            // k = 0 reads the highest bits of the byte, and the bound skips padding in the last
            // byte: a 5-pixel 4-bit row uses 3 bytes, and in the third only k = 0 (pixel 4) is
            // read.
            for (int k = 0; k < perByte && int64_t(i) * perByte + k < picture.width(); ++k)
                largest = std::max(largest, (row[i] >> (8 - bits * (k + 1))) & ((1 << bits) - 1));
        }
    }
    return largest;
}

std::vector<png_color> pngPalette(const Bitmap& picture)
{
    // At least every used index and at most 2^bits entries: a 4-bit picture with 3 colours whose
    // pixels reach index 9 gets 10 entries.
    const size_t entries =
        std::min(std::max(picture.palette.size(), size_t(largestIndex(picture)) + 1), size_t(1) << picture.bitsPerPixel());
    std::vector<png_color> palette(entries, png_color{0, 0, 0});
    for (size_t i = 0; i < entries && i < picture.palette.size(); ++i)
        palette[i] = {picture.palette[i].red, picture.palette[i].green, picture.palette[i].blue};
    return palette;
}

class WriteStruct {
public:
    explicit WriteStruct(PngEncode& e) : e_(e)
    {
        e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
        if (e.png)
            e.info = png_create_info_struct(e.png);
        if (!e.png || !e.info)
            throw std::bad_alloc();
    }
    ~WriteStruct() { png_destroy_write_struct(&e_.png, &e_.info); }
    WriteStruct(const WriteStruct&) = delete;
    WriteStruct& operator=(const WriteStruct&) = delete;

private:
    PngEncode& e_;
};

std::vector<uint8_t> encodeInPngDepth(const Bitmap& picture)
{
    std::vector<uint8_t> out;
    PngEncode e{};
    e.picture = &picture;
    e.out = &out;
    std::vector<png_color> palette;
    // The 8-bit indices are written as they stand, each taken as a gray level.
    if (picture.bitsPerPixel() == 8 && isGrayLevels(picture.palette)) {
        e.colourType = PNG_COLOR_TYPE_GRAY;
    } else if (picture.bitsPerPixel() <= 8) {
        e.colourType = PNG_COLOR_TYPE_PALETTE;
        palette = pngPalette(picture);
        e.palette = palette.data();
        e.paletteSize = int(palette.size());
    } else {
        e.colourType = PNG_COLOR_TYPE_RGB;
    }
    WriteStruct writeStruct(e);
    if (!runTrapped(e)) {
        if (e.outOfMemory)
            throw std::bad_alloc();
        throw Error(ErrorKind::WriteFailed, std::string(messages::streamWrite));
    }
    return out;
}

}  // namespace

std::vector<uint8_t> encodePng(const Bitmap& picture)
{
    if (picture.empty())
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    // 24-bit pictures with masks, and 16- and 32-bit pictures, go through toDisplayFormat; only
    // the converted copy is encoded.
    const bool pngDepth = picture.bitsPerPixel() <= 8 || (picture.bitsPerPixel() == 24 && !picture.masks);
    return pngDepth ? encodeInPngDepth(picture) : encodeInPngDepth(toDisplayFormat(picture));
}

void savePngFile(const std::string& path, const Bitmap& picture)
{
    writeFileReplacing(path, encodePng(picture));
}

}  // namespace picture
