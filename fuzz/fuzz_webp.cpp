// Any bytes given to the WebP reader either decode or are refused with a
// picture::Error.
#include <webp/decode.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzLimits.h"
#include "picture/Error.h"
#include "picture/WebpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int width = 0;
    int height = 0;
    if (WebPGetInfo(data, size, &width, &height) && fuzzing::tooManyPixels(uint64_t(width), uint64_t(height)))
        return 0;
    try {
        picture::decodeWebp(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
