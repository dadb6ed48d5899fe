/*
 * Chooses a quick preview route from a file's first bytes. JPEG goes through loadJpegPreview. HEIF
 * and PNG go through their readers, fed by a ReaderInput over the opened file. Anything else gives
 * none. previewReduction picks the reduction by comparing the reduced long side with three
 * quarters of the screen's. previewOfPictureFile runs under the read control and turns any
 * exception, or a cancellation, into no preview.
 */
#include "PicturePreview.h"

#include <algorithm>

#include "HeifReader.h"
#include "InputFile.h"
#include "JpegDecoder.h"
#include "PictureFormats.h"
#include "PngReader.h"
#include "ReadControl.h"
#include "ReaderInput.h"

namespace picture {

namespace {

template <class Decode>
std::optional<PicturePreview> readAsItGoes(const std::string& path, Decode decode)
{
    InputFile file(path);
    ReaderInput input(file);
    return decode(input);
}

std::optional<PicturePreview> previewOf(const std::string& path, int32_t screenLongSide)
{
    const PictureFormat* format = formatOfFileContent(path);
    if (!format)
        return std::nullopt;
    if (format == &jpegFormat())
        return loadJpegPreview(path, screenLongSide);
    if (format->name == "HEIF")
        return readAsItGoes(path, decodeHeifPreview);
    if (format->name == "PNG")
        return readAsItGoes(path, [&](ReaderInput& input) { return decodePngPreview(input, screenLongSide); });
    return std::nullopt;
}

}  // namespace

int previewReduction(int64_t width, int64_t height, int32_t screenLongSide)
{
    const int64_t longSide = std::max(width, height);
    // Comparing four times the side with three times the screen side avoids fractions. A screen
    // side below 1 counts as 1.
    const int64_t enough = int64_t(std::max(screenLongSide, 1)) * 3;  // three quarters of it, times 4
    for (int reduction : {8, 4}) {
        // A reduced side is rounded up, as libjpeg rounds it.
        if ((longSide + reduction - 1) / reduction * 4 >= enough)
            return reduction;
    }
    return 0;
}

std::optional<PicturePreview> previewOfPictureFile(const std::string& path, int32_t screenLongSide,
                                                   ReadControl& control)
{
    ReadingUnder reading(control);
    try {
        std::optional<PicturePreview> preview = previewOf(path, screenLongSide);
        // A preview that finishes after cancellation is dropped.
        if (!control.cancelled())
            return preview;
    } catch (...) {
        // No preview: the whole read says what is wrong with the file.
    }
    return std::nullopt;
}

}  // namespace picture
