#include "WebpReader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "ColourProfile.h"
#include "DecodedPicture.h"
#include "ReaderInput.h"

namespace picture {

namespace {

[[noreturn]] void refuse(VP8StatusCode status)
{
    if (status == VP8_STATUS_OUT_OF_MEMORY)
        throw std::bad_alloc();
    if (status == VP8_STATUS_NOT_ENOUGH_DATA)
        refuseTruncated("libwebp: not enough data");
    refuseInvalid("libwebp status " + std::to_string(int(status)));
}

class DecoderConfig {
public:
    DecoderConfig()
    {
        if (!WebPInitDecoderConfig(&config_))
            refuseInvalid("libwebp of another version");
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

// The parts of a file that make its picture, and only those: a RIFF header,
// the extended header, the alpha channel and the picture's own chunk, in
// that order, as libwebp reads them, and the colour profile; of an
// animation, the animation's header and its first frame. Chunks of
// other metadata (EXIF, XMP, anything unknown) are passed over unread, and a chunk is read
// no further than its picture can need, however large its header says it
// is: a file of gigabytes, or one mostly empty, costs no more than its picture.
class WebpParts {
public:
    explicit WebpParts(ReaderInput& input) : input_(input)
    {
        readRiffHeader();
        findPictureChunks();
    }

    // Everything the decoder needs, once the picture's size is known.
    std::vector<uint8_t> whole(const WebPBitstreamFeatures& size)
    {
        const uint64_t most = mostNeeded(size.width, size.height);
        std::vector<uint8_t> bytes = head_;
        if (alpha_)
            append(bytes, chunkBytes(*alpha_, most));
        append(bytes, chunkBytes(picture_, most));
        putLittleEndian(bytes, 4, uint32_t(bytes.size() - 8));
        return bytes;
    }

    bool animated() const { return animated_; }

    // The canvas an animation's frames are laid on, as its extended header says.
    int64_t canvasWidth() const { return 1 + int64_t(littleEndian24(head_.data() + canvasAt)); }
    int64_t canvasHeight() const { return 1 + int64_t(littleEndian24(head_.data() + canvasAt + 3)); }

    // An animation of its first frame only: the headers and that frame, the
    // frame read no further than a picture of the canvas's size can need
    // (its alpha chunk and its picture chunk).
    std::vector<uint8_t> firstFrame()
    {
        constexpr uint32_t animationHeaderSize = 6;
        constexpr uint32_t frameHeaderSize = 16;
        const uint64_t most = mostNeeded(canvasWidth(), canvasHeight());
        std::vector<uint8_t> bytes = head_;
        if (animation_)
            append(bytes, chunkBytes(*animation_, animationHeaderSize));
        append(bytes, chunkBytes(picture_, frameHeaderSize + 2 * (chunkHeaderSize + most)));
        putLittleEndian(bytes, 4, uint32_t(bytes.size() - 8));
        return bytes;
    }

    // The ICCP chunk's profile; none when there is none or it is larger
    // than any real profile.
    std::vector<uint8_t> profile()
    {
        constexpr uint32_t largestProfile = 16 << 20;
        if (!profile_ || profile_->size > largestProfile)
            return {};
        return readAt(profile_->offset + chunkHeaderSize, profile_->size);
    }

    // The headers and the first bytes of the picture's chunk: enough for its
    // size and kind.
    std::vector<uint8_t> start() const
    {
        std::vector<uint8_t> bytes = head_;
        append(bytes, pictureStart_);
        return bytes;
    }

private:
    struct Chunk {
        uint64_t offset;  // of its header
        uint32_t size;    // as its header says
    };
    static constexpr size_t riffHeaderSize = 12;
    static constexpr size_t chunkHeaderSize = 8;
    static constexpr uint32_t extendedHeaderSize = 10;
    // A VP8 or VP8L header holds the picture's size within its first bytes.
    static constexpr uint32_t pictureHeaderSize = 30;
    // Where the canvas's sides are in an extended header, 3 bytes each.
    static constexpr size_t canvasAt = riffHeaderSize + chunkHeaderSize + 4;

    static uint32_t littleEndian(const uint8_t* bytes)
    {
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    }
    static uint32_t littleEndian24(const uint8_t* bytes)
    {
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16;
    }
    static void putLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(value >> (8 * i));
    }
    static void append(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    static bool isTag(const uint8_t* bytes, const char* tag) { return std::equal(bytes, bytes + 4, tag); }

    // count bytes from offset, all of them or the file is cut short; never
    // beyond the end of the RIFF container.
    std::vector<uint8_t> readAt(uint64_t offset, uint64_t count)
    {
        if (offset > end_ || count > end_ - offset)
            refuseTruncated("the file ends inside a chunk");
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        input_.seek(offset);
        if (input_.read(bytes) < bytes.size())
            refuseTruncated("the file ends inside a chunk");
        return bytes;
    }

    // A file that does not start as a WebP file is refused before anything
    // more is read; one that stops inside those first twelve bytes is cut short.
    void readRiffHeader()
    {
        head_.resize(riffHeaderSize);
        input_.seek(0);
        head_.resize(input_.read(head_));
        static constexpr char expected[] = "RIFF????WEBP";
        for (size_t i = 0; i < head_.size(); ++i)
            if (expected[i] != '?' && head_[i] != uint8_t(expected[i]))
                refuseInvalid("no RIFF WEBP header");
        if (head_.size() < riffHeaderSize)
            refuseTruncated("the file ends inside its RIFF header");
        const uint32_t counted = littleEndian(head_.data() + 4);
        if (counted < 4 + chunkHeaderSize)
            refuseInvalid("a RIFF container too small for any chunk");
        end_ = std::min<uint64_t>(input_.size(), uint64_t(counted) + 8);
    }

    // A chunk's name is four printable characters: bytes of nothing (a hole
    // in a file) name no chunk, and are not walked through eight at a time.
    Chunk chunkAt(uint64_t offset)
    {
        const std::vector<uint8_t> header = readAt(offset, chunkHeaderSize);
        lastTag_.assign(header.begin(), header.begin() + 4);
        if (!std::all_of(lastTag_.begin(), lastTag_.end(), [](uint8_t c) { return c >= 0x20 && c < 0x7F; }))
            refuseInvalid("a chunk without a name");
        return {offset, littleEndian(header.data() + 4)};
    }

    // A simple file holds one VP8 or VP8L chunk; an extended one starts with
    // VP8X, and other chunks may come before the picture's.
    void findPictureChunks()
    {
        uint64_t offset = riffHeaderSize;
        Chunk chunk = chunkAt(offset);
        if (isTag(lastTag_.data(), "VP8X")) {
            if (chunk.size != extendedHeaderSize)
                refuseInvalid("an extended header of " + std::to_string(chunk.size) + " bytes");
            append(head_, readAt(offset, chunkHeaderSize + extendedHeaderSize));
            // Its frames are in chunks of their own, not in a picture chunk.
            constexpr uint8_t animationFlag = 0x02;
            animated_ = head_[riffHeaderSize + chunkHeaderSize] & animationFlag;
            offset += chunkHeaderSize + extendedHeaderSize;
            for (chunk = chunkAt(offset); !isPictureChunk() && !isFrame(); chunk = chunkAt(offset)) {
                if (isTag(lastTag_.data(), "ALPH"))
                    alpha_ = chunk;
                if (isTag(lastTag_.data(), "ICCP"))
                    profile_ = chunk;
                if (isTag(lastTag_.data(), "ANIM"))
                    animation_ = chunk;
                offset += chunkHeaderSize + uint64_t(chunk.size) + (chunk.size & 1);
            }
            if (animated_ != isFrame())
                refuseInvalid(animated_ ? "an animation whose first picture is not a frame" : "a frame in a still picture");
        } else if (!isPictureChunk()) {
            refuseInvalid("no VP8, VP8L or VP8X chunk first");
        }
        picture_ = chunk;
        pictureStart_ = readAt(offset, chunkHeaderSize + std::min(chunk.size, pictureHeaderSize));
    }

    bool isPictureChunk() const { return isTag(lastTag_.data(), "VP8 ") || isTag(lastTag_.data(), "VP8L"); }
    bool isFrame() const { return isTag(lastTag_.data(), "ANMF"); }

    // The most compressed data a picture of this size can take: a lossless
    // stream may change its prefix codes every 4 x 4 pixels (under 200 bytes
    // a pixel with the largest codes), and no pixel takes more than 8 bytes
    // of codes; a lossy first partition is at most 512 KiB.
    static uint64_t mostNeeded(int64_t width, int64_t height)
    {
        return uint64_t(width) * uint64_t(height) * 256 + (1 << 20);
    }

    // The chunk with its header, cut to what a picture can need (and its
    // header saying so).
    std::vector<uint8_t> chunkBytes(const Chunk& chunk, uint64_t most)
    {
        const uint32_t size = uint32_t(std::min<uint64_t>(chunk.size, most & ~uint64_t(1)));
        std::vector<uint8_t> bytes = readAt(chunk.offset, chunkHeaderSize + uint64_t(size));
        putLittleEndian(bytes, 4, size);
        if (size & 1)
            bytes.push_back(0);
        return bytes;
    }

    ReaderInput& input_;
    uint64_t end_ = 0;
    std::vector<uint8_t> head_;  // the RIFF header and any extended header
    std::vector<uint8_t> lastTag_;
    std::optional<Chunk> alpha_;
    std::optional<Chunk> profile_;
    std::optional<Chunk> animation_;
    bool animated_ = false;
    Chunk picture_{};  // the picture's chunk, or an animation's first frame
    std::vector<uint8_t> pictureStart_;
};

WebPBitstreamFeatures featuresOf(std::span<const uint8_t> bytes)
{
    WebPBitstreamFeatures features;
    VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK)
        refuse(status);
    if (features.has_animation)
        refuseInvalid("an animation");
    return features;
}

Bitmap decodeWhole(std::span<const uint8_t> bytes, const WebPBitstreamFeatures& features)
{
    DecoderConfig config;
    Bitmap picture = allocateDecoded(features.width, features.height, 24);
    if (!features.has_alpha) {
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

class AnimationDecoder {
public:
    explicit AnimationDecoder(const std::vector<uint8_t>& bytes)
    {
        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options))
            refuseInvalid("libwebp of another version");
        options.color_mode = MODE_BGRA;
        const WebPData data{bytes.data(), bytes.size()};
        decoder_ = WebPAnimDecoderNew(&data, &options);
        if (!decoder_)
            refuseInvalid("libwebp's demux refused the animation");
    }
    ~AnimationDecoder() { WebPAnimDecoderDelete(decoder_); }
    AnimationDecoder(const AnimationDecoder&) = delete;
    AnimationDecoder& operator=(const AnimationDecoder&) = delete;
    WebPAnimDecoder* get() const { return decoder_; }

private:
    WebPAnimDecoder* decoder_ = nullptr;
};

// An animation's first frame as libwebp lays it on the canvas, which is
// transparent around it.
Bitmap decodeFirstFrame(WebpParts& parts)
{
    checkPictureBounds(parts.canvasWidth(), parts.canvasHeight(), 24);
    // The decoder reads these bytes as long as it lives.
    const std::vector<uint8_t> bytes = parts.firstFrame();
    AnimationDecoder decoder(bytes);
    WebPAnimInfo info{};
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info) || info.canvas_width != parts.canvasWidth() ||
        info.canvas_height != parts.canvasHeight() || !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp))
        refuseInvalid("libwebp could not decode the first frame");
    Bitmap picture = allocateDecoded(info.canvas_width, info.canvas_height, 24);
    const size_t rowBytes = size_t(picture.width()) * 4;
    for (int32_t y = 0; y < picture.height(); ++y)
        layOnWhite(canvas + size_t(y) * rowBytes, picture.row(y), picture.width());
    return picture;
}

Bitmap decodeStill(WebpParts& parts)
{
    const WebPBitstreamFeatures size = featuresOf(parts.start());
    checkPictureBounds(size.width, size.height, 24);
    // Read again from all the parts: an alpha chunk gives the picture alpha
    // whatever the extended header says.
    const std::vector<uint8_t> bytes = parts.whole(size);
    return decodeWhole(bytes, featuresOf(bytes));
}

}  // namespace

Bitmap decodeWebp(ReaderInput& input)
{
    WebpParts parts(input);
    Bitmap picture = parts.animated() ? decodeFirstFrame(parts) : decodeStill(parts);
    convertProfileToSrgb(picture, parts.profile());
    return picture;
}

Bitmap decodeWebp(std::span<const uint8_t> bytes)
{
    ReaderInput input(bytes);
    return decodeWebp(input);
}

}  // namespace picture
