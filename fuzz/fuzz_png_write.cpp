// libFuzzer target for the PNG writer: a picture in any pixel layout the
// program keeps is encoded and decoded again. PNG keeps every pixel, so the
// file must show exactly the colours the picture shows, and the picture
// itself must not change.
#include <cstdint>
#include <cstring>

#include "FuzzPicture.h"
#include "picture/DisplayFormat.h"
#include "picture/PngReader.h"
#include "picture/PngWriter.h"

using picture::Bitmap;
using fuzzpicture::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const Bitmap picture = fuzzpicture::makePicture(in);
    auto file = fuzzpicture::encodeLeavingUnchanged(picture, [](const Bitmap& p) { return picture::encodePng(p); });
    if (!file)
        return 0;
    const Bitmap shown = picture::toDisplayFormat(picture);
    const Bitmap decoded = picture::toDisplayFormat(picture::decodePng(*file));
    require(decoded.width() == shown.width() && decoded.height() == shown.height(),
            "the file does not decode to the picture's size");
    for (int32_t y = 0; y < shown.height(); ++y)
        require(std::memcmp(decoded.row(y), shown.row(y), size_t(shown.width()) * 3) == 0,
                "the file does not show the picture's colours");
    return 0;
}
