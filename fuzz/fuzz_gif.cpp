// Any bytes given to the GIF reader either decode or are refused with a
// picture::Error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "HugePictures.h"
#include "picture/Error.h"
#include "picture/GifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzzing::declaresHugeGif(data, size))
        return 0;
    try {
        picture::decodeGif(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
