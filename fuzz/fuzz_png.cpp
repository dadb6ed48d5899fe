// Any bytes given to the PNG reader either decode or are refused with a
// picture::Error; a decoded picture written as PNG reads back the same. The
// preview of the first passes likewise gives a picture, nothing, or the error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "HugePictures.h"
#include "picture/Error.h"
#include "picture/PngReader.h"
#include "picture/PngWriter.h"
#include "picture/ReaderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzzing::declaresHugePng(data, size))
        return 0;
    picture::Bitmap decoded;
    try {
        picture::ReaderInput input(std::span(data, size));
        picture::decodePngPreview(input, 32);  // a screen small enough for a fuzzer's pictures to get one
        decoded = picture::decodePng(std::span(data, size));
    } catch (const picture::Error&) {
        return 0;
    }
    if (decoded.empty())
        return 0;
    if (!fuzzing::samePicture(decoded, picture::decodePng(picture::encodePng(decoded))))
        std::abort();
    return 0;
}
