/*
 * Recognises clipboard picture bytes by their leading signature and reads them with the program's
 * PNG, JPEG, TIFF or WebP reader. declaredOfferedSize reads only header fields, without decoding
 * pixels. These are PNG's IHDR, the JPEG start-of-frame segment, the first TIFF directory, and
 * WebP through libwebp's WebPGetInfo. That lets decodeOfferedPicture check the 24-bit bounds
 * before any decoding. Reader errors are rethrown as unsupported-clipboard errors that keep their
 * reason. A decoded picture that is not already in the display format goes through
 * toDisplayFormat.
 */
#include "OfferedPicture.h"

#include <webp/decode.h>

#include <algorithm>
#include <string>

#include "DisplayFormat.h"
#include "Error.h"
#include "JpegDecoder.h"
#include "PngReader.h"
#include "TiffReader.h"
#include "WebpReader.h"

namespace picture {

namespace {

using Bytes = std::span<const uint8_t>;

enum class Format { Png, Jpeg, Tiff, Webp, Other };

bool startsWith(Bytes bytes, std::initializer_list<uint8_t> signature)
{
    // Input shorter than the signature never matches, so empty bytes fall through to Other.
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Told by the signature, as Qt's decoders tell theirs: the type a picture is
// offered under is often not its format.
Format formatOf(Bytes bytes)
{
    if (startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
        return Format::Png;
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF}))
        return Format::Jpeg;
    // TIFF opens with the byte order, II for little-endian or MM for big-endian, then the version
    // in that order: 42 for classic TIFF, 43 for BigTIFF.
    if (startsWith(bytes, {'I', 'I', 42, 0}) || startsWith(bytes, {'M', 'M', 0, 42}) ||
        startsWith(bytes, {'I', 'I', 43, 0}) || startsWith(bytes, {'M', 'M', 0, 43}))
        return Format::Tiff;
    // WebP is a RIFF container whose form type at bytes 8 to 11 is "WEBP". Only those four letters
    // are compared, not the literal's terminating zero.
    if (startsWith(bytes, {'R', 'I', 'F', 'F'}) && bytes.size() >= 12 &&
        std::equal(bytes.begin() + 8, bytes.begin() + 12, "WEBP"))
        return Format::Webp;
    return Format::Other;
}

// An unsigned number of `size` bytes at `at`, most significant byte first
// or last; nothing past the end.
std::optional<uint64_t> number(Bytes bytes, uint64_t at, int size, bool bigEndian)
{
    // The check subtracts instead of adding, so an offset taken from the file near 2^64 cannot
    // wrap around and pass.
    if (at > bytes.size() || bytes.size() - at < uint64_t(size))
        return std::nullopt;
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        // Example: bytes 01 02 give 0x0102 big-endian. Little-endian reads index 1 first and gives
        // 0x0201.
        const uint64_t byte = bytes[at + uint64_t(bigEndian ? i : size - 1 - i)];
        value = value << 8 | byte;
    }
    return value;
}

std::optional<PictureSize> pngSize(Bytes bytes)
{
    // The signature, then the IHDR chunk's length and type.
    auto width = number(bytes, 16, 4, true), height = number(bytes, 20, 4, true);
    // Fewer than 24 bytes leaves the IHDR width or height unread, and so no size.
    if (!width || !height)
        return std::nullopt;
    return PictureSize{int64_t(*width), int64_t(*height)};
}

bool isStartOfFrame(uint8_t marker)
{
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the C0 to CF range
    // but carry no frame header.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The frame header's size, found by walking the segments before it.
std::optional<PictureSize> jpegSize(Bytes bytes)
{
    // The walk starts after the two-byte start-of-image marker that formatOf matched.
    uint64_t at = 2;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF)
            return std::nullopt;
        const uint8_t marker = bytes[at + 1];
        at += 2;
        if (marker == 0xFF) {  // a fill byte
            // Stepping back one byte makes the extra FF the start of the next marker, so FF FF C0
            // is read as FF C0.
            --at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a segment
        const auto length = number(bytes, at, 2, true);
        // Reaching end of image or start of scan before any frame header means the size cannot be
        // found without decoding.
        if (!length || marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        if (isStartOfFrame(marker)) {
            // Inside the frame segment come two length bytes and one precision byte, then the
            // height before the width.
            auto height = number(bytes, at + 3, 2, true), width = number(bytes, at + 5, 2, true);
            if (!width || !height)
                return std::nullopt;
            return PictureSize{int64_t(*width), int64_t(*height)};
        }
        // The segment length counts its own two bytes, and at still points at them, so this lands
        // on the next marker.
        at += *length;
    }
    return std::nullopt;
}

// The first directory's ImageWidth and ImageLength, in a classic TIFF or a
// BigTIFF file.
std::optional<PictureSize> tiffSize(Bytes bytes)
{
    // Called only after formatOf matched II or MM with 42 or 43, so the first four bytes exist.
    const bool bigEndian = bytes[0] == 'M';
    // The version 43 sits in byte 2 when little-endian and byte 3 when big-endian. BigTIFF puts
    // the directory offset at 8 and uses 8-byte counts and 20-byte entries instead of 2-byte
    // counts and 12-byte entries.
    const bool big = bytes[2] == 43 || bytes[3] == 43;
    const int offsetSize = big ? 8 : 4, countSize = big ? 8 : 2, entrySize = big ? 20 : 12;
    const auto directory = number(bytes, big ? 8 : 4, offsetSize, bigEndian);
    const auto entries = directory ? number(bytes, *directory, countSize, bigEndian) : std::nullopt;
    if (!entries)
        return std::nullopt;
    std::optional<uint64_t> width, height;
    // No more than 4096 entries are looked at, however large the stored count. A later entry with
    // the same tag overwrites an earlier one.
    for (uint64_t i = 0; i < *entries && i < 4096; ++i) {
        const uint64_t entry = *directory + uint64_t(countSize) + i * uint64_t(entrySize);
        const auto tag = number(bytes, entry, 2, bigEndian), type = number(bytes, entry + 2, 2, bigEndian);
        if (!tag || !type)
            return std::nullopt;
        // Each entry holds the tag (2 bytes), the type (2), the count (4, or 8 in BigTIFF), then
        // the value field. A SHORT, LONG or LONG8 value sits at the start of that field.
        const uint64_t value = entry + 4 + uint64_t(countSize == 8 ? 8 : 4);
        const int valueSize = *type == 3 ? 2 : *type == 4 ? 4 : *type == 16 ? 8 : 0;  // SHORT, LONG, LONG8
        if ((*tag == 256 || *tag == 257) && valueSize > 0)
            (*tag == 256 ? width : height) = number(bytes, value, valueSize, bigEndian);
    }
    if (!width || !height)
        return std::nullopt;
    return PictureSize{int64_t(*width), int64_t(*height)};
}

std::optional<PictureSize> webpSize(Bytes bytes)
{
    int width = 0, height = 0;
    // libwebp reports int sizes, which widen without loss into PictureSize.
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height))
        return std::nullopt;
    return PictureSize{width, height};
}

Bitmap decodeAs(Format format, Bytes bytes)
{
    switch (format) {
    case Format::Png: return decodePng(bytes);
    case Format::Jpeg: return decodeJpegAsOffered(bytes);
    case Format::Tiff: return decodeTiff(bytes);
    // Only Webp reaches the default, as decodeOfferedPicture returns before decoding Other.
    default: return decodeWebp(bytes);
    }
}

bool inDisplayFormat(const Bitmap& picture)
{
    return picture.bitsPerPixel() == 24 && !picture.topDown && picture.palette.empty() && !picture.masks &&
           picture.header == HeaderKind::Info;
}

}  // namespace

std::optional<PictureSize> declaredOfferedSize(std::span<const uint8_t> bytes)
{
    switch (formatOf(bytes)) {
    case Format::Png: return pngSize(bytes);
    case Format::Jpeg: return jpegSize(bytes);
    case Format::Tiff: return tiffSize(bytes);
    case Format::Webp: return webpSize(bytes);
    default: return std::nullopt;
    }
}

std::optional<Bitmap> decodeOfferedPicture(std::span<const uint8_t> bytes)
{
    const Format format = formatOf(bytes);
    // Bytes of another format give nothing rather than an error.
    if (format == Format::Other)
        return std::nullopt;
    // Paste makes a 24-bit picture, whatever depth the file has.
    if (std::optional<PictureSize> declared = declaredOfferedSize(bytes))
        checkPictureBounds(declared->width, declared->height, 24);
    Bitmap picture;
    // A bounds error thrown above is outside this try and keeps its own kind. Only the reader's
    // errors become Unsupported.
    try {
        picture = decodeAs(format, bytes);
    } catch (const Error& error) {
        throw Error(ErrorKind::Unsupported, std::string(messages::unsupportedClipboard), error.reason());
    }
    // A picture already in the display format is returned without a converted copy.
    if (inDisplayFormat(picture))
        return picture;
    return toDisplayFormat(picture);
}

}  // namespace picture
