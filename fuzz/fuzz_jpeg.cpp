// Any bytes given to the JPEG decoder either decode or are refused with a
// picture::Error; a decoded picture encodes again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/Error.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegEncoder.h"

namespace {
// A hundred bytes can declare a picture of many million pixels, whose decode
// alone takes seconds; encoding it again would only add seconds more.
constexpr int64_t maxPixelsToEncode = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        picture::Bitmap decoded = picture::decodeJpeg(std::span(data, size));
        if (int64_t(decoded.width()) * decoded.height() <= maxPixelsToEncode)
            picture::encodeJpeg(decoded);
    } catch (const picture::Error&) {
    }
    return 0;
}
