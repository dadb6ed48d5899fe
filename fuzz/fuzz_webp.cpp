// Any bytes given to the WebP reader either decode or are refused with a
// picture::Error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "HugePictures.h"
#include "picture/Error.h"
#include "picture/WebpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzzing::declaresHugeWebp(data, size))
        return 0;
    try {
        picture::decodeWebp(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
