/*
 * Tells a picture format by its leading bytes. formatOfContent tests fixed signatures in turn and
 * returns the first match, and formatOfFileContent reads up to sniffedBytes of a file and passes
 * the bytes read to it. A signature matches only when the head holds all of it.
 */
#include "FormatSniffing.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Error.h"
#include "InputFile.h"

namespace picture {

namespace {

bool startsWith(std::span<const uint8_t> head, size_t at, std::string_view signature)
{
    // Bytes are compared as unsigned, so a signature byte such as 0xFF matches. A 4-byte signature
    // at offset 8 needs a head of at least 12 bytes.
    return head.size() >= at + signature.size() && std::equal(signature.begin(), signature.end(), head.begin() + at,
                                                               [](char s, uint8_t b) { return uint8_t(s) == b; });
}

// The brands an ISO media file of a still picture (HEIF, AVIF) starts with.
bool isHeifBrand(std::span<const uint8_t> head)
{
    static constexpr std::string_view brands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                                  "mif1", "msf1", "avif", "avis"};
    return startsWith(head, 4, "ftyp") &&
           std::any_of(std::begin(brands), std::end(brands), [&](std::string_view b) { return startsWith(head, 8, b); });
}

}  // namespace

std::optional<PictureFormat> formatOfContent(std::span<const uint8_t> head)
{
    using namespace std::string_view_literals;
    if (startsWith(head, 0, "\xFF\xD8\xFF"sv))
        return PictureFormat::Jpeg;
    if (startsWith(head, 0, "\x89PNG\r\n\x1A\n"sv))
        return PictureFormat::Png;
    if (startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP"))
        return PictureFormat::Webp;
    if (startsWith(head, 0, "GIF87a") || startsWith(head, 0, "GIF89a"))
        return PictureFormat::Gif;
    // The sv suffix keeps the zero bytes inside the signature; a plain literal would stop at the
    // first one.
    if (startsWith(head, 0, "II*\0"sv) || startsWith(head, 0, "MM\0*"sv))
        return PictureFormat::Tiff;
    if (startsWith(head, 0, "BM"))
        return PictureFormat::Bmp;
    if (isHeifBrand(head))
        return PictureFormat::Heif;
    // A bare JPEG XL code stream, or one in JPEG XL's ISO media container.
    if (startsWith(head, 0, "\xFF\x0A"sv) || startsWith(head, 0, "\0\0\0\x0CJXL \r\n\x87\n"sv))
        return PictureFormat::Jxl;
    return std::nullopt;
}

std::optional<PictureFormat> formatOfFileContent(const std::string& path)
{
    try {
        InputFile file(path);
        std::array<uint8_t, sniffedBytes> head{};
        const std::optional<size_t> got = file.read(head);
        // A short file is judged on the bytes it has.
        return got ? formatOfContent(std::span(head.data(), *got)) : std::nullopt;
    } catch (const Error&) {
        // Any Error from opening or reading means no format rather than a failure.
        return std::nullopt;
    }
}

}  // namespace picture
