// libFuzzer target for the PNG writer: a picture in any pixel layout the
// program keeps is encoded and decoded again. PNG keeps every pixel, so the
// file must show exactly the colours the picture shows, and the picture
// itself must not change.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzPicture.h"
#include "picture/DisplayFormat.h"
#include "picture/Error.h"
#include "picture/PngReader.h"
#include "picture/PngWriter.h"

using picture::Bitmap;
using fuzzpicture::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Bitmap picture = fuzzpicture::makePicture(in);
    Bitmap before = picture.clone();
    std::vector<uint8_t> file;
    try {
        file = picture::encodePng(picture);
    } catch (const picture::Error& error) {
        require(picture.empty() && error.kind() == picture::ErrorKind::EmptyPicture,
                "a picture with pixels did not encode");
        return 0;
    }
    require(std::memcmp(before.storedRows(), picture.storedRows(), picture.pixelBytes()) == 0 &&
                before.palette == picture.palette,
            "encoding changed the picture");
    const Bitmap shown = picture::toDisplayFormat(picture);
    const Bitmap decoded = picture::toDisplayFormat(picture::decodePng(file));
    require(decoded.width() == shown.width() && decoded.height() == shown.height(),
            "the file does not decode to the picture's size");
    for (int32_t y = 0; y < shown.height(); ++y)
        require(std::memcmp(decoded.row(y), shown.row(y), size_t(shown.width()) * 3) == 0,
                "the file does not show the picture's colours");
    return 0;
}
