// Any bytes given to the TIFF reader either decode or are refused with a
// picture::Error.
#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "HugePictures.h"
#include "picture/Error.h"
#include "picture/TiffReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIFFSetErrorHandler(fuzzing::tiffQuiet);
    TIFFSetWarningHandler(fuzzing::tiffQuiet);
    if (fuzzing::declaresHugeTiff(data, size))
        return 0;
    try {
        picture::decodeTiff(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
