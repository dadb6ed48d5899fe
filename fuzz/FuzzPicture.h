#pragma once
// A picture in any pixel layout the program keeps, made from a fuzzer's
// bytes, and a pixel reader written apart from the core's own.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Error.h"

namespace fuzzpicture {

using picture::Bitmap;

// An invariant that does not hold ends the run as a finding, with its words.
[[noreturn]] inline void violated(const char* what)
{
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char* what)
{
    if (!holds)
        violated(what);
}

// Read independently of the core's span code: DIB rows, packed pixels from
// the high bits down, deeper pixels little-endian.
inline uint32_t pixelAt(const Bitmap& picture, int32_t x, int32_t y)
{
    const uint8_t* row = picture.row(y);
    unsigned bits = picture.bitsPerPixel();
    if (bits < 8) {
        size_t bit = size_t(x) * bits;
        return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
    }
    uint32_t value = 0;
    for (unsigned i = 0; i < bits / 8; ++i)
        value |= uint32_t(row[size_t(x) * (bits / 8) + i]) << (8 * i);
    return value;
}

struct Layout {
    uint16_t bits;
    std::optional<picture::ColourMasks> masks;
};

inline constexpr std::array<Layout, 8> layouts{{
    {1, std::nullopt},
    {4, std::nullopt},
    {8, std::nullopt},
    {16, std::nullopt},  // 5-5-5
    {16, picture::ColourMasks{0xF800, 0x07E0, 0x001F}},
    {24, std::nullopt},
    {32, std::nullopt},
    {32, picture::ColourMasks{0xFF0000, 0x00FF00, 0x0000FF}},
}};

inline int32_t pictureSide(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeIntegralInRange(0, 2);
    case 1: return in.ConsumeIntegralInRange(0, 40);
    default: return in.ConsumeIntegralInRange(0, 300);
    }
}

inline Bitmap makePicture(FuzzedDataProvider& in)
{
    const Layout& layout = layouts[in.ConsumeIntegralInRange<size_t>(0, layouts.size() - 1)];
    int32_t width = pictureSide(in);
    int32_t height = pictureSide(in);
    Bitmap picture(width, height, layout.bits);
    picture.topDown = in.ConsumeBool();
    picture.masks = layout.masks;
    if (layout.bits <= 8) {
        size_t entries = in.ConsumeIntegralInRange<size_t>(0, size_t(1) << layout.bits);
        for (size_t i = 0; i < entries; ++i)
            picture.palette.push_back({in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>(),
                                       in.ConsumeIntegral<uint8_t>(), 0});
    }
    // Pixels from a small generator seeded by the input: the bytes go to the
    // operations, and every pixel still differs from its neighbours.
    uint32_t state = in.ConsumeIntegral<uint32_t>() | 1;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture.row(y);
        size_t used = (size_t(width) * layout.bits + 7) / 8;
        for (size_t i = 0; i < used; ++i) {
            state = state * 1103515245u + 12345u;
            row[i] = uint8_t(state >> 24);
        }
        if (layout.bits < 8 && used > 0) {  // the bits past the last pixel stay zero, as the reader leaves them
            unsigned spare = unsigned(used * 8 - size_t(width) * layout.bits);
            row[used - 1] = uint8_t(row[used - 1] & (0xFF << spare));
        }
    }
    return picture;
}

// The file a writer makes of the picture; nothing for a picture without
// pixels, the one picture a writer may refuse. The picture must come
// through unchanged.
template <class Encode>
std::optional<std::vector<uint8_t>> encodeLeavingUnchanged(const Bitmap& picture, Encode encode)
{
    const Bitmap before = picture.clone();
    try {
        std::vector<uint8_t> file = encode(picture);
        require(std::memcmp(before.storedRows(), picture.storedRows(), picture.pixelBytes()) == 0 &&
                    before.palette == picture.palette,
                "encoding changed the picture");
        return file;
    } catch (const picture::Error& error) {
        require(picture.empty() && error.kind() == picture::ErrorKind::EmptyPicture,
                "a picture with pixels did not encode");
        return std::nullopt;
    }
}

}  // namespace fuzzpicture
