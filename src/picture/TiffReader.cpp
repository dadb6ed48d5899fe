#include "TiffReader.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "ColourProfile.h"
#include "DecodedPicture.h"
#include "Orientation.h"
#include "ReaderInput.h"

namespace picture {

namespace {

// No single allocation of libtiff's may pass this: enough for the strips
// of the largest picture the program makes, even in 16-bit channels.
constexpr tmsize_t maxLibtiffAllocation = tmsize_t(maxPixelBytes) * 3;
// Rows decoded at a time, rounded up to whole strips or tiles.
constexpr uint32_t rowsPerBand = 64;

ReaderInput& inputOf(thandle_t handle)
{
    return *static_cast<ReaderInput*>(handle);
}

tmsize_t readBytes(thandle_t handle, void* out, tmsize_t count)
{
    const size_t wanted = size_t(std::max<tmsize_t>(count, 0));
    return tmsize_t(inputOf(handle).read(std::span(static_cast<uint8_t*>(out), wanted)));
}

tmsize_t refuseWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    ReaderInput& input = inputOf(handle);
    uint64_t base = whence == SEEK_CUR ? input.position() : whence == SEEK_END ? input.size() : 0;
    input.seek(base + offset);
    return input.position();
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return inputOf(handle).size();
}

int ignoreMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

class TiffFile {
public:
    explicit TiffFile(ReaderInput& input)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options)
            throw std::bad_alloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, maxLibtiffAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreMessage, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreMessage, nullptr);
        // "m": no mapping, so every byte libtiff wants passes through readBytes.
        tiff_ = TIFFClientOpenExt("picture", "rm", &input, readBytes, refuseWrite, seekTo, closeNothing, sizeOf,
                                  nullptr, nullptr, options);
        TIFFOpenOptionsFree(options);
    }
    ~TiffFile()
    {
        if (tiff_)
            TIFFClose(tiff_);
    }
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;
    TIFF* get() const { return tiff_; }

private:
    TIFF* tiff_ = nullptr;
};

class RgbaImage {
public:
    explicit RgbaImage(TIFF* tiff)
    {
        char message[1024] = {};
        started_ = TIFFRGBAImageOK(tiff, message) && TIFFRGBAImageBegin(&image_, tiff, 1, message);
    }
    ~RgbaImage()
    {
        if (started_)
            TIFFRGBAImageEnd(&image_);
    }
    RgbaImage(const RgbaImage&) = delete;
    RgbaImage& operator=(const RgbaImage&) = delete;
    bool started() const { return started_; }
    TIFFRGBAImage* operator->() { return &image_; }
    TIFFRGBAImage* get() { return &image_; }

private:
    TIFFRGBAImage image_{};
    bool started_ = false;
};

[[noreturn]] void refuse(const ReaderInput& input)
{
    if (input.cutShort())
        refuseTruncated("libtiff: the data ends early");
    refuseInvalid("libtiff refused the file");
}

// libtiff gets over some data missing at the end (a colour map cut short
// becomes a gray page): a file that ended before libtiff was done with it is
// refused even then, so that no picture opens silently changed.
void refuseIfCut(const ReaderInput& input)
{
    if (input.cutShort())
        refuseTruncated("the data ends before libtiff is done");
}

// Whole strips or tiles per band, so that none is decoded twice.
uint32_t bandHeight(TIFF* tiff, uint32_t height)
{
    uint32_t unit = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
    unit = std::clamp<uint32_t>(unit, 1, std::max<uint32_t>(height, 1));
    const uint64_t band = (uint64_t(rowsPerBand) + unit - 1) / unit * unit;
    return uint32_t(std::min<uint64_t>(band, height));
}

// libtiff's pixels carry premultiplied alpha, so over white a channel is
// c + (255 - a).
void premultipliedOnWhite(const uint32_t* abgr, uint8_t* bgr, int32_t width)
{
    for (int32_t x = 0; x < width; ++x, bgr += 3) {
        const uint32_t pixel = abgr[x];
        const unsigned lift = 255u - TIFFGetA(pixel);
        bgr[0] = uint8_t(std::min(255u, TIFFGetB(pixel) + lift));
        bgr[1] = uint8_t(std::min(255u, TIFFGetG(pixel) + lift));
        bgr[2] = uint8_t(std::min(255u, TIFFGetR(pixel) + lift));
    }
}

// libtiff keeps only the high byte of a 16-bit gray level; here it is
// rounded, as every deeper channel is. Called as libtiff's own routine is:
// w pixels of h rows, each row followed by fromSkew pixels not shown, the
// raster's rows toSkew pixels apart beyond w.
void putRoundedGray16(TIFFRGBAImage* image, uint32_t* raster, uint32_t, uint32_t, uint32_t w, uint32_t h,
                      int32_t fromSkew, int32_t toSkew, unsigned char* samples)
{
    const size_t perPixel = image->samplesperpixel;
    const bool whiteIsZero = image->photometric == PHOTOMETRIC_MINISWHITE;
    for (; h > 0; --h) {
        const auto* levels = reinterpret_cast<const uint16_t*>(samples);
        for (uint32_t x = 0; x < w; ++x, levels += perPixel) {
            const uint8_t level = roundedToEightBits(*levels, 65535);
            *raster++ = 0xFF000000u | 0x010101u * (whiteIsZero ? 255u - level : level);
        }
        samples += (ptrdiff_t(w) + fromSkew) * ptrdiff_t(perPixel * sizeof(uint16_t));
        raster += toSkew;
    }
}

// Gray levels of 16 bits in one plane, where libtiff would cut them.
void roundDeepGray(TIFFRGBAImage& image)
{
    if (image.isContig && image.bitspersample == 16 &&
        (image.photometric == PHOTOMETRIC_MINISBLACK || image.photometric == PHOTOMETRIC_MINISWHITE))
        image.put.contig = putRoundedGray16;
}

// --- palette files -------------------------------------------------------

// A palette page read in its own depth: 1, 4 or 8 bits, one sample per
// pixel, no extra samples. 1- and 4-bit pages only when they need no
// turning, which works on whole bytes.
bool readsAsPalette(TIFF* tiff, uint16_t orientation)
{
    uint16_t photometric = 0;
    uint16_t bits = 0;
    uint16_t samples = 0;
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    return TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) && photometric == PHOTOMETRIC_PALETTE &&
           samples == 1 && extraCount == 0 &&
           (bits == 8 || ((bits == 1 || bits == 4) && orientation == ORIENTATION_TOPLEFT));
}

// Old files hold 8-bit colour maps; a map with any entry above 255 holds
// 16-bit levels, rounded here to the nearest 8-bit level.
std::vector<PaletteEntry> colourMap(TIFF* tiff, int bits)
{
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
        refuseInvalid("no colour map");
    const size_t entries = size_t(1) << bits;
    bool sixteenBits = false;
    for (size_t i = 0; i < entries; ++i)
        sixteenBits = sixteenBits || red[i] > 255 || green[i] > 255 || blue[i] > 255;
    auto level = [&](uint16_t value) {
        return sixteenBits ? uint8_t((uint32_t(value) * 255 + 32767) / 65535) : uint8_t(value);
    };
    std::vector<PaletteEntry> palette(entries);
    for (size_t i = 0; i < entries; ++i)
        palette[i] = {level(blue[i]), level(green[i]), level(red[i]), 0};
    return palette;
}

// Copies the bytes of a block (a strip or a tile) of blockWidth pixels per
// row into the picture at (left, top), clipped to the picture.
void copyBlock(const uint8_t* block, uint32_t blockWidth, uint32_t blockRows, uint32_t left, uint32_t top,
               Bitmap& picture)
{
    const int bits = picture.bitsPerPixel();
    const size_t blockRowBytes = (size_t(blockWidth) * bits + 7) / 8;
    const uint32_t columns = std::min<uint32_t>(blockWidth, uint32_t(picture.width()) - left);
    const size_t copied = (size_t(columns) * bits + 7) / 8;
    const uint32_t rows = std::min<uint32_t>(blockRows, uint32_t(picture.height()) - top);
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(picture.row(int32_t(top + y)) + size_t(left) * bits / 8, block + y * blockRowBytes, copied);
}

void readPaletteStrips(TIFF* tiff, const ReaderInput& input, Bitmap& picture)
{
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, uint32_t(picture.height()));
    std::vector<uint8_t> strip(size_t(TIFFStripSize(tiff)));
    const size_t stripRowBytes = (size_t(picture.width()) * picture.bitsPerPixel() + 7) / 8;
    for (uint32_t top = 0; top < uint32_t(picture.height()); top += rowsPerStrip) {
        const uint32_t rows = std::min<uint32_t>(rowsPerStrip, uint32_t(picture.height()) - top);
        const tmsize_t wanted = tmsize_t(stripRowBytes * rows);
        if (tmsize_t(strip.size()) < wanted ||
            TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, 0), strip.data(), wanted) != wanted)
            refuse(input);
        copyBlock(strip.data(), uint32_t(picture.width()), rows, 0, top, picture);
    }
}

void readPaletteTiles(TIFF* tiff, const ReaderInput& input, Bitmap& picture)
{
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
    const size_t tileBytes = (size_t(tileWidth) * picture.bitsPerPixel() + 7) / 8 * tileLength;
    // Tiles start on whole bytes only when their width is a whole number of bytes.
    if (tileWidth == 0 || tileLength == 0 || (size_t(tileWidth) * picture.bitsPerPixel()) % 8 != 0 ||
        tmsize_t(tileBytes) != TIFFTileSize(tiff))
        refuseInvalid("tiles of a size or depth not read in place");
    std::vector<uint8_t> tile(tileBytes);
    for (uint32_t top = 0; top < uint32_t(picture.height()); top += tileLength) {
        for (uint32_t left = 0; left < uint32_t(picture.width()); left += tileWidth) {
            if (TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, left, top, 0, 0), tile.data(), tmsize_t(tileBytes)) !=
                tmsize_t(tileBytes))
                refuse(input);
            copyBlock(tile.data(), tileWidth, tileLength, left, top, picture);
        }
    }
}

Bitmap readPalettePage(TIFF* tiff, const ReaderInput& input, uint32_t width, uint32_t height, uint16_t orientation)
{
    uint16_t bits = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    Bitmap picture = allocateDecoded(width, height, bits);
    picture.palette = colourMap(tiff, bits);
    if (TIFFIsTiled(tiff))
        readPaletteTiles(tiff, input, picture);
    else
        readPaletteStrips(tiff, input, picture);
    clearRowEnds(picture);
    return shownUpright(std::move(picture), orientation);
}

void convertEmbeddedProfile(TIFF* tiff, Bitmap& picture)
{
    uint32_t size = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &size, &profile) && profile)
        convertProfileToSrgb(picture, std::span(static_cast<const uint8_t*>(profile), size));
}

}  // namespace

Bitmap decodeTiff(std::span<const uint8_t> bytes)
{
    ReaderInput input(bytes);
    return decodeTiff(input);
}

Bitmap decodeTiff(ReaderInput& input)
{
    TiffFile file(input);
    if (!file.get())
        refuse(input);
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    if (!TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height))
        refuseInvalid("no width or height");
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_ORIENTATION, &orientation);
    if (readsAsPalette(file.get(), orientation)) {
        Bitmap palettePicture = readPalettePage(file.get(), input, width, height, orientation);
        refuseIfCut(input);
        convertEmbeddedProfile(file.get(), palettePicture);
        return palettePicture;
    }
    Bitmap picture = allocateDecoded(width, height, 24);
    RgbaImage image(file.get());
    if (!image.started())
        refuse(input);
    // Asking for the file's own orientation gives the rows as stored;
    // shownUpright then turns them, which libtiff does not do for 5 to 8.
    image->req_orientation = orientation;
    roundDeepGray(*image.get());
    const uint32_t band = bandHeight(file.get(), height);
    std::vector<uint32_t> raster(size_t(width) * band);
    for (uint32_t top = 0; top < height; top += band) {
        const uint32_t rows = std::min(band, height - top);
        image->row_offset = int(top);
        image->col_offset = 0;
        if (!TIFFRGBAImageGet(image.get(), raster.data(), width, rows))
            refuse(input);
        for (uint32_t y = 0; y < rows; ++y)
            premultipliedOnWhite(raster.data() + size_t(y) * width, picture.row(int32_t(top + y)), int32_t(width));
    }
    refuseIfCut(input);
    convertEmbeddedProfile(file.get(), picture);
    return shownUpright(std::move(picture), orientation);
}

}  // namespace picture
