// Any bytes given to the HEIF reader either decode or are refused with a
// picture::Error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "HugePictures.h"
#include "picture/Error.h"
#include "picture/HeifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzzing::declaresHugeHeif(data, size))
        return 0;
    try {
        picture::decodeHeif(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
