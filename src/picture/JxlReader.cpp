#include "JxlReader.h"

#include <jxl/decode.h>

#include <algorithm>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "ColourProfile.h"
#include "DecodedPicture.h"
#include "Orientation.h"
#include "ReaderInput.h"
#include "RowBands.h"

namespace picture {

namespace {

class Decoder {
public:
    Decoder() : decoder_(JxlDecoderCreate(nullptr))
    {
        if (!decoder_)
            throw std::bad_alloc();
    }
    ~Decoder() { JxlDecoderDestroy(decoder_); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    JxlDecoder* get() const { return decoder_; }

private:
    JxlDecoder* decoder_;
};

void check(JxlDecoderStatus status, const char* what)
{
    if (status != JXL_DEC_SUCCESS)
        refuseInvalid(std::string("libjxl refused ") + what);
}

// libjxl's parallel work spread over the cores in bands, as the program's
// own is: when no further thread can be had, this thread does the rest.
JxlParallelRetCode runInBands(void*, void* jxlOpaque, JxlParallelRunInit init, JxlParallelRunFunction run,
                              uint32_t begin, uint32_t end)
{
    const int32_t count = int32_t(end - begin);
    const int32_t cores = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    const int32_t bands = std::clamp(count, 1, cores);
    if (init(jxlOpaque, size_t(bands)) != 0)
        return JXL_PARALLEL_RET_RUNNER_ERROR;
    inRowBands(count, bands, [&](int32_t band, int32_t first, int32_t last) {
        for (int32_t value = first; value < last; ++value)
            run(jxlOpaque, begin + uint32_t(value), size_t(band));
    });
    return 0;
}

// The file given to libjxl as it asks for more: 64 KiB for the headers,
// and once the picture's size is checked, as much as a picture of its size
// can take (the whole first frame of nearly every file) in one read: libjxl
// decodes in parallel only the parts of a frame it has, so that pieces
// would leave it decoding one part at a time. A file far larger than its
// picture (an animation, a damaged file) is read no further than that.
class Feeder {
public:
    explicit Feeder(ReaderInput& input) : input_(input) { input_.seek(0); }

    // The picture's size, checked against the bounds.
    void expect(uint32_t width, uint32_t height)
    {
        constexpr uint64_t mostBytesPerPixel = 16;
        expected_ = uint64_t(width) * height * mostBytesPerPixel + (1 << 20);
    }

    // False when the file has nothing more.
    bool feed(JxlDecoder* decoder)
    {
        const size_t unused = JxlDecoderReleaseInput(decoder);
        buffer_.erase(buffer_.begin(), buffer_.end() - ptrdiff_t(std::min(unused, buffer_.size())));
        const size_t held = buffer_.size();
        const uint64_t position = input_.position();
        const uint64_t rest = expected_ > position ? expected_ - position : 0;
        const uint64_t left = input_.size() > position ? input_.size() - position : 0;
        const uint64_t wanted = std::max<uint64_t>(64 << 10, std::min(rest, left));
        buffer_.resize(held + size_t(wanted));
        const size_t got = input_.read(std::span(buffer_.data() + held, buffer_.size() - held));
        buffer_.resize(held + got);
        if (got == 0)
            return false;
        // The input is never closed: libjxl then asks for more where the
        // file ends too early, rather than failing as if it were damaged.
        JxlDecoderSetInput(decoder, buffer_.data(), buffer_.size());
        return true;
    }

private:
    ReaderInput& input_;
    std::vector<uint8_t> buffer_;
    uint64_t expected_ = 0;
};

// Where libjxl's rows go: red, green, blue (and alpha, straight) per pixel
// into the picture's blue, green and red.
struct Output {
    Bitmap* picture;
    bool alpha;
};

void putPixels(void* opaque, size_t x, size_t y, size_t count, const void* pixels)
{
    const Output& out = *static_cast<const Output*>(opaque);
    const auto* in = static_cast<const uint8_t*>(pixels);
    uint8_t* bgr = out.picture->row(int32_t(y)) + x * 3;
    for (size_t i = 0; i < count; ++i, bgr += 3) {
        if (out.alpha) {
            bgr[0] = overWhite(in[2], in[3]);
            bgr[1] = overWhite(in[1], in[3]);
            bgr[2] = overWhite(in[0], in[3]);
            in += 4;
        } else {
            bgr[0] = in[2];
            bgr[1] = in[1];
            bgr[2] = in[0];
            in += 3;
        }
    }
}

// A lossy picture is kept in libjxl's own colours, from which it can make
// any: sRGB then, as the program shows every picture.
void preferSrgb(JxlDecoder* decoder, const JxlBasicInfo& info)
{
    if (info.uses_original_profile)
        return;
    JxlColorEncoding srgb{};
    srgb.color_space = info.num_color_channels == 1 ? JXL_COLOR_SPACE_GRAY : JXL_COLOR_SPACE_RGB;
    srgb.white_point = JXL_WHITE_POINT_D65;
    srgb.primaries = JXL_PRIMARIES_SRGB;
    srgb.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
    srgb.rendering_intent = JXL_RENDERING_INTENT_RELATIVE;
    check(JxlDecoderSetPreferredColorProfile(decoder, &srgb), "sRGB as the colours to decode into");
}

// The profile of the colours libjxl decodes into; none when it has none.
std::vector<uint8_t> decodedColours(JxlDecoder* decoder)
{
    size_t size = 0;
    std::vector<uint8_t> profile;
    constexpr size_t largestProfile = 16 << 20;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) == JXL_DEC_SUCCESS &&
        size <= largestProfile) {
        profile.resize(size);
        if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, profile.data(), size) !=
            JXL_DEC_SUCCESS)
            profile.clear();
    }
    return profile;
}

}  // namespace

Bitmap decodeJxl(std::span<const uint8_t> bytes)
{
    ReaderInput input(bytes);
    return decodeJxl(input);
}

Bitmap decodeJxl(ReaderInput& input)
{
    Decoder decoder;
    JxlDecoder* d = decoder.get();
    check(JxlDecoderSubscribeEvents(d, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE), "events");
    check(JxlDecoderSetParallelRunner(d, runInBands, nullptr), "a parallel runner");
    // The turns are applied as for the other formats, after decoding.
    check(JxlDecoderSetKeepOrientation(d, JXL_TRUE), "keeping the orientation");
    check(JxlDecoderSetUnpremultiplyAlpha(d, JXL_TRUE), "straight alpha");
    Feeder feeder(input);
    JxlBasicInfo info{};
    Bitmap picture;
    Output output{&picture, false};
    std::vector<uint8_t> profile;
    for (;;) {
        switch (JxlDecoderProcessInput(d)) {
        case JXL_DEC_NEED_MORE_INPUT:
            if (!feeder.feed(d))
                refuseTruncated("the file ends before libjxl is done");
            break;
        case JXL_DEC_BASIC_INFO:
            check(JxlDecoderGetBasicInfo(d, &info), "the basic information");
            checkPictureBounds(info.xsize, info.ysize, 24);
            feeder.expect(info.xsize, info.ysize);
            picture = allocateDecoded(info.xsize, info.ysize, 24);
            output.alpha = info.alpha_bits > 0;
            break;
        case JXL_DEC_COLOR_ENCODING:
            preferSrgb(d, info);
            profile = decodedColours(d);
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            const JxlPixelFormat format{output.alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
            check(JxlDecoderSetImageOutCallback(d, &format, putPixels, &output), "the pixel format");
            break;
        }
        case JXL_DEC_FULL_IMAGE:
            // The first frame: of an animation, that is all that is shown.
            convertProfileToSrgb(picture, profile);
            return shownUpright(std::move(picture), int(info.orientation));
        case JXL_DEC_SUCCESS: refuseInvalid("a file without a picture");
        default: refuseInvalid("libjxl could not decode the file");
        }
    }
}

}  // namespace picture
