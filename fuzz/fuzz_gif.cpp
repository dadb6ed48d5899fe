// Any bytes given to the GIF reader either decode or are refused with a
// picture::Error.
#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "FuzzLimits.h"
#include "picture/Error.h"
#include "picture/GifReader.h"

namespace {

struct Source {
    const uint8_t* data;
    size_t size;
    size_t at;
};

int readBytes(GifFileType* gif, GifByteType* out, int count)
{
    auto& s = *static_cast<Source*>(gif->UserData);
    size_t n = std::min(size_t(std::max(count, 0)), s.size - s.at);
    std::memcpy(out, s.data + s.at, n);
    s.at += n;
    return int(n);
}

// The size of the first image on its screen, as the reader would allocate it.
bool declaresHugePicture(const uint8_t* data, size_t size)
{
    Source source{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readBytes, &error);
    if (!gif)
        return false;
    bool huge = false;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR || record == TERMINATE_RECORD_TYPE)
            break;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            const GifImageDesc& image = gif->Image;
            huge = DGifGetImageDesc(gif) == GIF_OK &&
                   fuzzing::tooManyPixels(
                       std::max<uint64_t>(uint64_t(gif->SWidth), uint64_t(image.Left) + uint64_t(image.Width)),
                       std::max<uint64_t>(uint64_t(gif->SHeight), uint64_t(image.Top) + uint64_t(image.Height)));
            break;
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (record != EXTENSION_RECORD_TYPE || DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            break;
        while (block && DGifGetExtensionNext(gif, &block) == GIF_OK) {
        }
        if (block)
            break;
    }
    DGifCloseFile(gif, nullptr);
    return huge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (declaresHugePicture(data, size))
        return 0;
    try {
        picture::decodeGif(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
