#include "WebpReader.h"

#include <webp/decode.h>

#include <algorithm>
#include <new>
#include <vector>

#include "DecodedPicture.h"
#include "ReaderInput.h"

namespace picture {

namespace {

[[noreturn]] void refuse(VP8StatusCode status)
{
    if (status == VP8_STATUS_OUT_OF_MEMORY)
        throw std::bad_alloc();
    if (status == VP8_STATUS_NOT_ENOUGH_DATA)
        refuseTruncated();
    refuseInvalid();
}

class DecoderConfig {
public:
    DecoderConfig()
    {
        if (!WebPInitDecoderConfig(&config_))
            refuseInvalid();
    }
    ~DecoderConfig() { WebPFreeDecBuffer(&config_.output); }
    DecoderConfig(const DecoderConfig&) = delete;
    DecoderConfig& operator=(const DecoderConfig&) = delete;
    WebPDecoderConfig* operator->() { return &config_; }
    WebPDecoderConfig* get() { return &config_; }

private:
    WebPDecoderConfig config_;
};

void decodeInto(std::span<const uint8_t> bytes, DecoderConfig& config, WEBP_CSP_MODE mode, uint8_t* memory,
                size_t size, int stride)
{
    config->options.use_threads = 1;
    config->output.colorspace = mode;
    config->output.is_external_memory = 1;
    config->output.u.RGBA.rgba = memory;
    config->output.u.RGBA.stride = stride;
    config->output.u.RGBA.size = size;
    VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), config.get());
    if (status != VP8_STATUS_OK)
        refuse(status);
}

constexpr size_t riffHeaderSize = 12;

// The bytes of the file's RIFF container, as its header counts them (no
// more than the input holds); everything when the input is no RIFF file,
// for libwebp to refuse.
std::vector<uint8_t> containerBytes(ReaderInput& input)
{
    std::vector<uint8_t> bytes(size_t(std::min<uint64_t>(riffHeaderSize, input.size())));
    bytes.resize(input.read(bytes));
    uint64_t whole = input.size();
    if (bytes.size() == riffHeaderSize && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
        std::equal(bytes.begin() + 8, bytes.end(), "WEBP")) {
        const uint64_t counted = uint64_t(bytes[4]) | uint64_t(bytes[5]) << 8 | uint64_t(bytes[6]) << 16 |
                                 uint64_t(bytes[7]) << 24;
        whole = std::min(whole, counted + 8);
    }
    if (whole > bytes.size()) {
        const size_t head = bytes.size();
        bytes.resize(size_t(whole));
        bytes.resize(head + input.read(std::span(bytes).subspan(head)));
    }
    return bytes;
}

}  // namespace

Bitmap decodeWebp(ReaderInput& input)
{
    return decodeWebp(containerBytes(input));
}

Bitmap decodeWebp(std::span<const uint8_t> bytes)
{
    DecoderConfig config;
    VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &config->input);
    if (status != VP8_STATUS_OK)
        refuse(status);
    if (config->input.has_animation)
        refuseInvalid();
    Bitmap picture = allocateDecoded(config->input.width, config->input.height, 24);
    if (!config->input.has_alpha) {
        // Flipped, the top row lands last in memory, where a bottom-up picture keeps it.
        config->options.flip = !picture.topDown;
        decodeInto(bytes, config, MODE_BGR, picture.storedRows(), picture.pixelBytes(), int(picture.stride()));
        return picture;
    }
    const size_t rowBytes = size_t(picture.width()) * 4;
    std::vector<uint8_t> bgra(rowBytes * size_t(picture.height()));
    decodeInto(bytes, config, MODE_BGRA, bgra.data(), bgra.size(), int(rowBytes));
    for (int32_t y = 0; y < picture.height(); ++y)
        layOnWhite(bgra.data() + size_t(y) * rowBytes, picture.row(y), picture.width());
    return picture;
}

}  // namespace picture
