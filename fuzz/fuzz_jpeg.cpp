// Any bytes given to the JPEG decoder either decode or are refused with a
// picture::Error; a decoded picture encodes again.
//
// A hundred bytes can declare a picture of hundreds of millions of pixels,
// within the bounds, whose decode alone takes many seconds: the fuzzer would
// spend its time there and report each as a timeout. Pictures whose header
// declares more than a few million pixels are passed over (HugePictures.h);
// the tests cover the bounds on size, memory and scans with files made for
// them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "HugePictures.h"
#include "picture/Error.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzzing::declaresHugeJpeg(data, size))
        return 0;
    try {
        picture::encodeJpeg(picture::decodeJpeg(std::span(data, size)));
    } catch (const picture::Error&) {
    }
    return 0;
}
