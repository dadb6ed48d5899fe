// libFuzzer target for the BMP reader. A file it accepts is written back and
// read again, and must come back as the same picture.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "picture/BmpReader.h"
#include "picture/BmpWriter.h"
#include "picture/Error.h"

namespace {

using picture::Bitmap;
using picture::PaletteEntry;

// A colour table comes back whole, followed by black entries where it was
// shorter than a core header's full table or than the indices the pixels use.
bool samePalette(const Bitmap& original, const Bitmap& again)
{
    if (again.palette.size() < original.palette.size() ||
        !std::equal(original.palette.begin(), original.palette.end(), again.palette.begin()))
        return false;
    return std::all_of(again.palette.begin() + long(original.palette.size()), again.palette.end(),
                       [](const PaletteEntry& entry) { return entry == PaletteEntry{}; });
}

bool samePicture(const Bitmap& original, const Bitmap& again)
{
    return again.width() == original.width() && again.height() == original.height() &&
           again.bitsPerPixel() == original.bitsPerPixel() && again.topDown == original.topDown &&
           again.masks == original.masks && again.header == original.header &&
           again.xPelsPerMeter == original.xPelsPerMeter && again.yPelsPerMeter == original.yPelsPerMeter &&
           again.importantColours == original.importantColours && samePalette(original, again) &&
           std::memcmp(again.storedRows(), original.storedRows(), original.pixelBytes()) == 0;
}

// Writing a picture of up to 2^30 bytes twice over would only measure the
// fuzzer's memory limit; the round trip is checked on smaller ones.
constexpr size_t roundTripLimit = size_t(1) << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        Bitmap picture = picture::readBmp({data, size});
        if (picture.pixelBytes() > roundTripLimit)
            return 0;
        auto file = picture::encodeBmp(picture);
        if (!samePicture(picture, picture::readBmp(file)))
            std::abort();
    } catch (const picture::Error&) {
    }
    return 0;
}
