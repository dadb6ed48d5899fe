// Any bytes given to the GIF reader either decode or are refused with a
// picture::Error. An LZW stream cannot grow a few kilobytes into a picture
// large enough to stall the fuzzer, so no size is passed over here.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/Error.h"
#include "picture/GifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        picture::decodeGif(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
