// libFuzzer target for the JPEG writer: a picture in any pixel layout the
// program keeps is encoded and decoded again. The picture itself must not
// change, the file must decode to a picture of its size, and a picture of
// one colour must come back as that colour.
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "FuzzPicture.h"
#include "picture/DisplayFormat.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegEncoder.h"

namespace {

using picture::Bitmap;
using fuzzpicture::require;

// Quality 90 keeps a flat colour to within a few levels per channel.
constexpr int flatColourTolerance = 6;

// The single colour of a display-format picture, if it has one.
std::optional<uint32_t> onlyColour(const Bitmap& display)
{
    uint32_t first = fuzzpicture::pixelAt(display, 0, 0);
    for (int32_t y = 0; y < display.height(); ++y)
        for (int32_t x = 0; x < display.width(); ++x)
            if (fuzzpicture::pixelAt(display, x, y) != first)
                return std::nullopt;
    return first;
}

bool near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > flatColourTolerance)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const Bitmap picture = fuzzpicture::makePicture(in);
    auto file = fuzzpicture::encodeLeavingUnchanged(picture, [](const Bitmap& p) { return picture::encodeJpeg(p); });
    if (!file)
        return 0;
    Bitmap decoded = picture::decodeJpeg(*file);
    require(decoded.width() == picture.width() && decoded.height() == picture.height() &&
                decoded.bitsPerPixel() == 24,
            "the encoded file does not decode to the picture's size");
    if (auto colour = onlyColour(picture::toDisplayFormat(picture))) {
        for (int32_t y = 0; y < decoded.height(); ++y)
            for (int32_t x = 0; x < decoded.width(); ++x)
                require(near(fuzzpicture::pixelAt(decoded, x, y), *colour),
                        "a picture of one colour came back in another");
    }
    return 0;
}
