#pragma once
// What the format fuzzers share.
//
// A few hundred bytes can declare a picture of hundreds of millions of
// pixels within the bounds, whose decode alone takes many seconds: the
// fuzzer would spend its time there and report each as a timeout. Pictures
// whose header declares more than a few million pixels are passed over; the
// tests cover the bounds with files made for them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "picture/Bitmap.h"

namespace fuzzing {

constexpr uint64_t maxPixelsToDecode = 4u << 20;

inline bool tooManyPixels(uint64_t width, uint64_t height)
{
    return width * height > maxPixelsToDecode;
}

inline picture::PaletteEntry entryOf(const picture::Bitmap& picture, size_t index)
{
    return index < picture.palette.size() ? picture.palette[index] : picture::PaletteEntry{};
}

// The same pixels in the same depth showing the same colours: entries past
// the end of a palette show black, as a black entry does.
inline bool samePicture(const picture::Bitmap& a, const picture::Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.bitsPerPixel() != b.bitsPerPixel())
        return false;
    for (size_t i = 0; i < std::max(a.palette.size(), b.palette.size()); ++i) {
        if (!(entryOf(a, i) == entryOf(b, i)))
            return false;
    }
    const size_t bits = size_t(a.width()) * a.bitsPerPixel();
    for (int32_t y = 0; y < a.height(); ++y) {
        for (size_t bit = 0; bit < bits; bit += 8) {
            const uint8_t mask = bits - bit >= 8 ? 0xFF : uint8_t(0xFF00 >> (bits - bit));
            if ((a.row(y)[bit / 8] ^ b.row(y)[bit / 8]) & mask)
                return false;
        }
    }
    return true;
}

}  // namespace fuzzing
