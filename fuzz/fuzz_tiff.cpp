// Any bytes given to the TIFF reader either decode or are refused with a
// picture::Error.
#include <tiffio.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "FuzzLimits.h"
#include "picture/Error.h"
#include "picture/TiffReader.h"

namespace {

struct Source {
    const uint8_t* data;
    size_t size;
    uint64_t at;
};

tmsize_t readBytes(thandle_t handle, void* out, tmsize_t count)
{
    auto& s = *static_cast<Source*>(handle);
    uint64_t left = s.at < s.size ? s.size - s.at : 0;
    uint64_t n = count < 0 ? 0 : std::min<uint64_t>(uint64_t(count), left);
    std::memcpy(out, s.data + s.at, size_t(n));
    s.at += n;
    return tmsize_t(n);
}
tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return 0; }
toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    auto& s = *static_cast<Source*>(handle);
    s.at = (whence == SEEK_CUR ? s.at : whence == SEEK_END ? s.size : 0) + offset;
    return s.at;
}
int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return static_cast<Source*>(handle)->size; }
void quiet(const char*, const char*, va_list) {}

bool declaresHugePicture(const uint8_t* data, size_t size)
{
    Source source{data, size, 0};
    TIFF* tiff = TIFFClientOpen("peek", "rm", &source, readBytes, writeNothing, seekTo, closeNothing, sizeOf,
                                nullptr, nullptr);
    if (!tiff)
        return false;
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFClose(tiff);
    return fuzzing::tooManyPixels(width, height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIFFSetErrorHandler(quiet);
    TIFFSetWarningHandler(quiet);
    if (declaresHugePicture(data, size))
        return 0;
    try {
        picture::decodeTiff(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
