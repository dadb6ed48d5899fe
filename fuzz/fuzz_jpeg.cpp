// Any bytes given to the JPEG decoder either decode or are refused with a
// picture::Error; a decoded picture encodes again.
//
// A hundred bytes can declare a picture of hundreds of millions of pixels,
// within the bounds, whose decode alone takes many seconds: the fuzzer would
// spend its time there and report each as a timeout. Pictures whose header
// declares more than a few million pixels are passed over here; the tests
// cover the bounds on size, memory and scans with files made for them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/Error.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegEncoder.h"
#include "picture/JpegErrorTrap.h"

namespace {

constexpr uint64_t maxPixelsToDecode = 4u << 20;

struct HeaderPeek {
    jpeg_decompress_struct info;
    picture::jpeg::ErrorTrap trap;
    const uint8_t* data;
    size_t size;
};

void readHeader(void* context)
{
    auto& peek = *static_cast<HeaderPeek*>(context);
    jpeg_create_decompress(&peek.info);
    jpeg_mem_src(&peek.info, peek.data, static_cast<unsigned long>(peek.size));
    jpeg_read_header(&peek.info, TRUE);
}

bool declaresHugePicture(const uint8_t* data, size_t size)
{
    HeaderPeek peek{};
    peek.data = data;
    peek.size = size;
    peek.info.err = picture::jpeg::installErrorTrap(peek.trap);
    picture::jpeg::DestroyOnExit destroy(reinterpret_cast<j_common_ptr>(&peek.info));
    return picture::jpeg::runTrapped(peek.trap, readHeader, &peek) &&
           uint64_t(peek.info.image_width) * peek.info.image_height > maxPixelsToDecode;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (declaresHugePicture(data, size))
        return 0;
    try {
        picture::encodeJpeg(picture::decodeJpeg(std::span(data, size)));
    } catch (const picture::Error&) {
    }
    return 0;
}
