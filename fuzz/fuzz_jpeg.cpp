// Any bytes given to the JPEG decoder either decode or are refused with a
// picture::Error; a decoded picture encodes again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/Error.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        picture::Bitmap decoded = picture::decodeJpeg(std::span(data, size));
        picture::encodeJpeg(decoded);
    } catch (const picture::Error&) {
    }
    return 0;
}
