// Any bytes given to the JPEG XL reader either decode or are refused with a
// picture::Error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "HugePictures.h"
#include "picture/Error.h"
#include "picture/JxlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzzing::declaresHugeJxl(data, size))
        return 0;
    try {
        picture::decodeJxl(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
