// Any bytes given to the HEIF reader either decode or are refused with a
// picture::Error, and so does the thumbnail they may store.
#include <cstddef>
#include <cstdint>
#include <span>

#include "HugePictures.h"
#include "picture/Error.h"
#include "picture/HeifReader.h"
#include "picture/ReaderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzzing::declaresHugeHeif(data, size))
        return 0;
    try {
        picture::decodeHeif(std::span(data, size));
    } catch (const picture::Error&) {
    }
    try {
        picture::ReaderInput input(std::span(data, size));
        picture::decodeHeifPreview(input);
    } catch (const picture::Error&) {
    }
    return 0;
}
