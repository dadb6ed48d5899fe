// The picture formats the program reads and writes (PictureFormats.h). A
// format the program only reads is its reader and one row here; it is then
// opened by its names and its signature, listed among the open dialog's
// other pictures and in pictrim-cut's usage, and refused by Save.
#include <algorithm>
#include <string_view>

#include "BmpReader.h"
#include "BmpWriter.h"
#include "DisplayFormat.h"
#include "GifReader.h"
#include "HeifReader.h"
#include "InputFile.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "JxlReader.h"
#include "PictureFormats.h"
#include "PngReader.h"
#include "PngWriter.h"
#include "ReaderInput.h"
#include "TiffReader.h"
#include "WebpReader.h"

namespace picture {

namespace {

using namespace std::string_view_literals;
using Head = std::span<const uint8_t>;

// The file handed to a reader that takes from it what the picture needs.
template <Bitmap (*decode)(ReaderInput&)>
Bitmap readAsItGoes(const std::string& path)
{
    InputFile file(path);
    ReaderInput input(file);
    return decode(input);
}

// A JPEG file decoded into the display format: gray files come from
// libjpeg in 236 levels of a colour table.
Bitmap readJpeg(const std::string& path)
{
    Bitmap decoded = loadJpegFile(path);
    const bool displayed = decoded.bitsPerPixel() == 24 && decoded.palette.empty() && !decoded.masks;
    return displayed ? std::move(decoded) : toDisplayFormat(decoded);
}

constexpr bool startsWith(Head head, size_t at, std::string_view signature)
{
    return head.size() >= at + signature.size() && std::equal(signature.begin(), signature.end(), head.begin() + at,
                                                              [](char s, uint8_t b) { return uint8_t(s) == b; });
}

// The brands an ISO media file of a still picture (HEIF, AVIF) starts with.
bool hasHeifBrand(Head head)
{
    static constexpr std::string_view brands[] = {"heic", "heix", "hevc", "hevx", "heim",
                                                  "heis", "mif1", "msf1", "avif", "avis"};
    return startsWith(head, 4, "ftyp") && std::any_of(std::begin(brands), std::end(brands),
                                                      [&](std::string_view b) { return startsWith(head, 8, b); });
}

constexpr PictureFormat formats[] = {
    {.name = "BMP",
     .extensions = ".bmp",
     .read = loadBmpFile,
     .write = saveBmpFile,
     .hasSignature = [](Head head) { return startsWith(head, 0, "BM"); },
     .saveCaption = "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)",
     .openEntry = {.caption = "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)", .names = ".bmp"}},
    {.name = "JPEG",
     .extensions = ".jpg .jpeg .jpe .jfif",
     .read = readJpeg,
     .write = saveJpegFile,
     .hasSignature = [](Head head) { return startsWith(head, 0, "\xFF\xD8\xFF"sv); },
     .saveCaption = "JPEGﾌｧｲﾙ(*.jpg)",
     .openEntry = {.caption = "JPEGﾌｧｲﾙ(*jpeg, *.jpg)", .names = ".jpeg .jpg", .namesLeftToOthers = ".jfif .jpe"}},
    {.name = "PNG",
     .extensions = ".png",
     .read = readAsItGoes<decodePng>,
     .write = savePngFile,
     .hasSignature = [](Head head) { return startsWith(head, 0, "\x89PNG\r\n\x1A\n"sv); },
     .saveCaption = "PNGﾌｧｲﾙ(*.png)"},
    {.name = "WebP",
     .extensions = ".webp",
     .read = readAsItGoes<decodeWebp>,
     .hasSignature = [](Head head) { return startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP"); }},
    {.name = "TIFF",
     .extensions = ".tif .tiff",
     .read = readAsItGoes<decodeTiff>,
     .hasSignature = [](Head head) { return startsWith(head, 0, "II*\0"sv) || startsWith(head, 0, "MM\0*"sv); }},
    {.name = "GIF",
     .extensions = ".gif",
     .read = readAsItGoes<decodeGif>,
     .hasSignature = [](Head head) { return startsWith(head, 0, "GIF87a") || startsWith(head, 0, "GIF89a"); }},
    // AVIF is HEIF's AV1 kind, which libheif reads.
    {.name = "HEIF", .extensions = ".heic .heif .avif", .read = readAsItGoes<decodeHeif>, .hasSignature = hasHeifBrand},
    // A bare JPEG XL code stream, or one in JPEG XL's ISO media container.
    {.name = "JPEG XL",
     .extensions = ".jxl",
     .read = readAsItGoes<decodeJxl>,
     .hasSignature = [](Head head) {
         return startsWith(head, 0, "\xFF\x0A"sv) || startsWith(head, 0, "\0\0\0\x0CJXL \r\n\x87\n"sv);
     }},
};

static_assert(formats[0].name == "BMP" && formats[1].name == "JPEG");

}  // namespace

std::span<const PictureFormat> pictureFormats()
{
    return formats;
}

const PictureFormat& bitmapFormat()
{
    return formats[0];
}

const PictureFormat& jpegFormat()
{
    return formats[1];
}

}  // namespace picture
