// Any bytes given to the HEIF reader either decode or are refused with a
// picture::Error, and so does the thumbnail they may store.
#include <libheif/heif.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzLimits.h"
#include "picture/Error.h"
#include "picture/HeifReader.h"
#include "picture/ReaderInput.h"

namespace {

bool declaresHugePicture(const uint8_t* data, size_t size)
{
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    bool huge = false;
    if (heif_context_read_from_memory_without_copy(context, data, size, nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        huge = fuzzing::tooManyPixels(uint64_t(heif_image_handle_get_width(handle)),
                                      uint64_t(heif_image_handle_get_height(handle)));
        heif_image_handle_release(handle);
    }
    heif_context_free(context);
    return huge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (declaresHugePicture(data, size))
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
