// Any bytes given to the JPEG XL reader either decode or are refused with a
// picture::Error.
#include <jxl/decode.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzLimits.h"
#include "picture/Error.h"
#include "picture/JxlReader.h"

namespace {

bool declaresHugePicture(const uint8_t* data, size_t size)
{
    JxlDecoder* decoder = JxlDecoderCreate(nullptr);
    bool huge = false;
    JxlBasicInfo info{};
    if (decoder && JxlDecoderSubscribeEvents(decoder, JXL_DEC_BASIC_INFO) == JXL_DEC_SUCCESS &&
        JxlDecoderSetInput(decoder, data, size) == JXL_DEC_SUCCESS) {
        JxlDecoderCloseInput(decoder);
        huge = JxlDecoderProcessInput(decoder) == JXL_DEC_BASIC_INFO &&
               JxlDecoderGetBasicInfo(decoder, &info) == JXL_DEC_SUCCESS &&
               fuzzing::tooManyPixels(info.xsize, info.ysize);
    }
    JxlDecoderDestroy(decoder);
    return huge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (declaresHugePicture(data, size))
        return 0;
    try {
        picture::decodeJxl(std::span(data, size));
    } catch (const picture::Error&) {
    }
    return 0;
}
