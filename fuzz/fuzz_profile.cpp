// Hostile colour profiles: any bytes given as a file's profile, or as its
// primaries and curve, convert the picture or leave it as it is, its size,
// depth and colour table as they were. The first byte says what the rest is:
//   0  a profile for a 24-bit picture
//   1  a profile for a picture with a colour table
//   2  a profile for a picture of gray levels
//   3  a CMYK profile (4 and up: its ink stored inverted)
// and 255 eight chromaticities and an exponent, each the 8 bytes of a double.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "FuzzPicture.h"
#include "picture/ColourProfile.h"
#include "picture/DecodedPicture.h"

namespace {

using fuzzpicture::require;
using picture::Bitmap;

// A picture of every kind of colour: dark and light, saturated and gray.
Bitmap colourful(uint16_t bits)
{
    Bitmap picture(32, 17, bits);
    for (int32_t y = 0; y < picture.height(); ++y)
        for (size_t i = 0; i < size_t(picture.width()) * bits / 8; ++i)
            picture.row(y)[i] = uint8_t(i * 37 + size_t(y) * 91);
    if (bits == 8)
        for (int i = 0; i < 256; ++i)
            picture.palette.push_back({uint8_t(i * 7), uint8_t(i * 13), uint8_t(i), 0});
    return picture;
}

void convertsInPlace(Bitmap picture, const std::function<void(Bitmap&)>& convert)
{
    const size_t entries = picture.palette.size();
    const int32_t width = picture.width(), height = picture.height();
    const uint16_t bits = picture.bitsPerPixel();
    convert(picture);
    require(picture.width() == width && picture.height() == height && picture.bitsPerPixel() == bits &&
                picture.palette.size() == entries,
            "a conversion changed the picture's format");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t kind = data[0];
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (kind == 255) {
        double numbers[9] = {};
        std::memcpy(numbers, rest.data(), std::min(rest.size(), sizeof numbers));
        convertsInPlace(colourful(24), [&](Bitmap& p) { picture::convertPrimariesToSrgb(p, numbers, numbers[8]); });
        convertsInPlace(colourful(24), [&](Bitmap& p) { picture::convertPrimariesToSrgb(p, nullptr, numbers[8]); });
        return 0;
    }
    if (kind >= 3) {
        const picture::CmykConverter converter(rest, kind > 3);
        std::vector<uint8_t> cmyk(4 * 64), bgr(3 * 64);
        for (size_t i = 0; i < cmyk.size(); ++i)
            cmyk[i] = uint8_t(i * 29);
        converter.convert(cmyk.data(), bgr.data(), 64);
        return 0;
    }
    Bitmap picture = colourful(kind == 0 ? 24 : 8);
    if (kind == 2)
        picture.palette = picture::grayLevels();
    convertsInPlace(std::move(picture), [&](Bitmap& p) { picture::convertProfileToSrgb(p, rest); });
    return 0;
}
