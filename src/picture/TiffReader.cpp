#include "TiffReader.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "DecodedPicture.h"
#include "Orientation.h"

namespace picture {

namespace {

// No single allocation of libtiff's may pass this: enough for the strips
// of the largest picture the program makes, even in 16-bit channels.
constexpr tmsize_t maxLibtiffAllocation = tmsize_t(maxPixelBytes) * 3;
// Rows decoded at a time, rounded up to whole strips or tiles.
constexpr uint32_t rowsPerBand = 64;

struct TiffSource {
    const uint8_t* data;
    size_t size;
    uint64_t at;
    bool ranOut;
};

TiffSource& sourceOf(thandle_t handle)
{
    return *static_cast<TiffSource*>(handle);
}

tmsize_t readBytes(thandle_t handle, void* out, tmsize_t count)
{
    TiffSource& source = sourceOf(handle);
    const uint64_t left = source.at < source.size ? source.size - source.at : 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(std::max<tmsize_t>(count, 0)), left);
    if (n < uint64_t(count))
        source.ranOut = true;
    std::memcpy(out, source.data + source.at, size_t(n));
    source.at += n;
    return tmsize_t(n);
}

tmsize_t refuseWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    TiffSource& source = sourceOf(handle);
    uint64_t base = whence == SEEK_CUR ? source.at : whence == SEEK_END ? source.size : 0;
    source.at = base + offset;
    return source.at;
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return sourceOf(handle).size;
}

int ignoreMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

class TiffFile {
public:
    explicit TiffFile(TiffSource& source)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options)
            throw std::bad_alloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, maxLibtiffAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreMessage, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreMessage, nullptr);
        // "m": no mapping, so every byte libtiff wants passes through readBytes.
        tiff_ = TIFFClientOpenExt("picture", "rm", &source, readBytes, refuseWrite, seekTo, closeNothing, sizeOf,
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

[[noreturn]] void refuse(const TiffSource& source)
{
    if (source.ranOut)
        refuseTruncated();
    refuseInvalid();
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

}  // namespace

Bitmap decodeTiff(std::span<const uint8_t> bytes)
{
    TiffSource source{bytes.data(), bytes.size(), 0, false};
    TiffFile file(source);
    if (!file.get())
        refuse(source);
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    if (!TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height))
        refuseInvalid();
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_ORIENTATION, &orientation);
    Bitmap picture = allocateDecoded(width, height, 24);
    RgbaImage image(file.get());
    if (!image.started())
        refuse(source);
    // Asking for the file's own orientation gives the rows as stored;
    // shownUpright then turns them, which libtiff does not do for 5 to 8.
    image->req_orientation = orientation;
    const uint32_t band = bandHeight(file.get(), height);
    std::vector<uint32_t> raster(size_t(width) * band);
    for (uint32_t top = 0; top < height; top += band) {
        const uint32_t rows = std::min(band, height - top);
        image->row_offset = int(top);
        image->col_offset = 0;
        if (!TIFFRGBAImageGet(image.get(), raster.data(), width, rows))
            refuse(source);
        for (uint32_t y = 0; y < rows; ++y)
            premultipliedOnWhite(raster.data() + size_t(y) * width, picture.row(int32_t(top + y)), int32_t(width));
    }
    return shownUpright(std::move(picture), orientation);
}

}  // namespace picture
