/*
 * Decides, before any decode, whether a file's headers declare a picture larger than
 * maxPixelsToDecode, reading each format only as far as its width and height. For JPEG, GIF, TIFF,
 * HEIF and JPEG XL the format's own library reads the headers from memory, and GIF and TIFF get
 * their bytes through a small source struct that holds the data and a read position. For PNG, and
 * for WebP's extended canvas, the fields are read straight from fixed byte offsets. A file that
 * cannot be read as far as its size counts as not huge and goes on to the decoder.
 * declaresHugePicture picks the check by the format's name.
 */
#pragma once
// Whether a file's headers declare more pixels than the fuzzers decode
// (FuzzLimits.h), read by each format's own library as far as the size:
// for the format fuzzers and for the one that opens any format by content.
#include <gif_lib.h>
#include <jxl/decode.h>
#include <libheif/heif.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "FuzzLimits.h"
#include "picture/JpegErrorTrap.h"
#include "picture/PictureFormats.h"

namespace fuzzing {

// --- JPEG --------------------------------------------------------------------

struct HeaderPeek {
    jpeg_decompress_struct info;
    picture::jpeg::ErrorTrap trap;
    const uint8_t* data;
    size_t size;
};

// Runs inside runTrapped, so a libjpeg error goes to the trap rather than back to the caller; on
// success info holds the declared image_width and image_height.
inline void readJpegHeader(void* context)
{
    auto& peek = *static_cast<HeaderPeek*>(context);
    jpeg_create_decompress(&peek.info);
    jpeg_mem_src(&peek.info, peek.data, static_cast<unsigned long>(peek.size));
    jpeg_read_header(&peek.info, TRUE);
}

inline bool declaresHugeJpeg(const uint8_t* data, size_t size)
{
    HeaderPeek peek{};
    peek.data = data;
    peek.size = size;
    // The error manager is set before jpeg_create_decompress runs, since libjpeg reports through
    // it from the first call on.
    peek.info.err = picture::jpeg::installErrorTrap(peek.trap);
    picture::jpeg::DestroyOnExit destroy(reinterpret_cast<j_common_ptr>(&peek.info));
    // A false result from runTrapped means the header was not read, so the file is not huge; the
    // product is taken in 64 bits, the same test as tooManyPixels.
    return picture::jpeg::runTrapped(peek.trap, readJpegHeader, &peek) &&
           uint64_t(peek.info.image_width) * peek.info.image_height > maxPixelsToDecode;
}

// --- PNG ---------------------------------------------------------------------

inline uint32_t bigEndian(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The size in the header chunk, which a PNG file must start with.
inline bool declaresHugePng(const uint8_t* data, size_t size)
{
    // After the 8-byte signature come the IHDR chunk's length and type, so width sits at 16 and
    // height at 20. For example, 4000 x 3000 is 12,000,000 pixels, above 4,194,304, so that file
    // is huge.
    return size >= 24 && tooManyPixels(bigEndian(data + 16), bigEndian(data + 20));
}

// --- WebP --------------------------------------------------------------------

// The size libwebp reads, and an extended header's canvas, which the reader
// takes as the picture's size even where libwebp refuses the file as it stands.
inline bool declaresHugeWebp(const uint8_t* data, size_t size)
{
    int width = 0;
    int height = 0;
    if (WebPGetInfo(data, size, &width, &height) && tooManyPixels(uint64_t(width), uint64_t(height)))
        return true;
    // A VP8X canvas side is stored as three little-endian bytes minus one, so FF FF FF reads as
    // 16,777,216.
    auto side = [&](size_t at) {
        return 1 + (uint64_t(data[at]) | uint64_t(data[at + 1]) << 8 | uint64_t(data[at + 2]) << 16);
    };
    // The chunk tag follows the 12-byte RIFF header, and the two sides sit at 24 and 27, so 30
    // bytes are needed; 2048 x 2048 is exactly the limit and is not huge, while 2049 x 2048 is.
    return size >= 30 && std::memcmp(data + 12, "VP8X", 4) == 0 && tooManyPixels(side(24), side(27));
}

// --- GIF ---------------------------------------------------------------------

struct GifSource {
    const uint8_t* data;
    size_t size;
    size_t at;
};

inline int gifRead(GifFileType* gif, GifByteType* out, int count)
{
    auto& s = *static_cast<GifSource*>(gif->UserData);
    // A negative count reads nothing, and a read past the end returns only the bytes that are
    // left.
    size_t n = std::min(size_t(std::max(count, 0)), s.size - s.at);
    std::memcpy(out, s.data + s.at, n);
    s.at += n;
    return int(n);
}

// The size of the first image on its screen, as the reader would allocate it.
inline bool declaresHugeGif(const uint8_t* data, size_t size)
{
    GifSource source{data, size, 0};
    int error = 0;
    // A null handle means the screen descriptor could not be read, and the file is not huge.
    GifFileType* gif = DGifOpen(&source, gifRead, &error);
    if (!gif)
        return false;
    bool huge = false;
    // Extension records before the first image are skipped; any other record, an error or the end
    // of the file stops the search with huge still false.
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR || record == TERMINATE_RECORD_TYPE)
            break;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            const GifImageDesc& image = gif->Image;
            // The size is the larger of the screen and the image's far edge. For example, on a 100
            // x 100 screen an image at left 60000 with width 5000 reaches 65000, and 65000 x 100
            // is huge.
            huge = DGifGetImageDesc(gif) == GIF_OK &&
                   tooManyPixels(
                       std::max<uint64_t>(uint64_t(gif->SWidth), uint64_t(image.Left) + uint64_t(image.Width)),
                       std::max<uint64_t>(uint64_t(gif->SHeight), uint64_t(image.Top) + uint64_t(image.Height)));
            break;
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (record != EXTENSION_RECORD_TYPE || DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            break;
        // The block pointer becomes null after the extension's last sub-block, so a non-null block
        // left here means a read failed partway through.
        while (block && DGifGetExtensionNext(gif, &block) == GIF_OK) {
        }
        if (block)
            break;
    }
    DGifCloseFile(gif, nullptr);
    return huge;
}

// --- TIFF --------------------------------------------------------------------

struct TiffSource {
    const uint8_t* data;
    size_t size;
    uint64_t at;
};

inline tmsize_t tiffRead(thandle_t handle, void* out, tmsize_t count)
{
    auto& s = *static_cast<TiffSource*>(handle);
    // A seek can move the position past the end, so the bytes left clamp to zero instead of
    // wrapping.
    uint64_t left = s.at < s.size ? s.size - s.at : 0;
    uint64_t n = count < 0 ? 0 : std::min<uint64_t>(uint64_t(count), left);
    std::memcpy(out, s.data + s.at, size_t(n));
    s.at += n;
    return tmsize_t(n);
}
inline tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }
inline toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto& s = *static_cast<TiffSource*>(handle);
    s.at = (whence == SEEK_CUR ? s.at : whence == SEEK_END ? s.size : 0) + offset;
    return s.at;
}
inline int tiffClose(thandle_t) { return 0; }
inline toff_t tiffSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }
inline void tiffQuiet(const char*, const char*, va_list) {}

inline bool declaresHugeTiff(const uint8_t* data, size_t size)
{
    TiffSource source{data, size, 0};
    // Opening reads the header and first directory; "m" keeps libtiff from mapping the file.
    TIFF* tiff = TIFFClientOpen("peek", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                nullptr, nullptr);
    if (!tiff)
        return false;
    uint32_t width = 0;
    uint32_t height = 0;
    // A missing tag leaves its side at zero, which gives zero pixels and so not huge.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFClose(tiff);
    return tooManyPixels(width, height);
}

// --- HEIF --------------------------------------------------------------------

inline bool declaresHugeHeif(const uint8_t* data, size_t size)
{
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    bool huge = false;
    // The bytes are read without a copy, so the context is freed below while data is still valid.
    if (heif_context_read_from_memory_without_copy(context, data, size, nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        huge = tooManyPixels(uint64_t(heif_image_handle_get_width(handle)),
                                      uint64_t(heif_image_handle_get_height(handle)));
        heif_image_handle_release(handle);
    }
    heif_context_free(context);
    return huge;
}

// --- JPEG XL -----------------------------------------------------------------

inline bool declaresHugeJxl(const uint8_t* data, size_t size)
{
    JxlDecoder* decoder = JxlDecoderCreate(nullptr);
    bool huge = false;
    JxlBasicInfo info{};
    if (decoder && JxlDecoderSubscribeEvents(decoder, JXL_DEC_BASIC_INFO) == JXL_DEC_SUCCESS &&
        JxlDecoderSetInput(decoder, data, size) == JXL_DEC_SUCCESS) {
        // Closing the input marks these bytes as all there is, so a short file ends in an error
        // rather than a request for more.
        JxlDecoderCloseInput(decoder);
        huge = JxlDecoderProcessInput(decoder) == JXL_DEC_BASIC_INFO &&
               JxlDecoderGetBasicInfo(decoder, &info) == JXL_DEC_SUCCESS &&
               tooManyPixels(info.xsize, info.ysize);
    }
    JxlDecoderDestroy(decoder);
    return huge;
}

// --- any of them ---------------------------------------------------------------

inline bool declaresHugePicture(const picture::PictureFormat& format, const uint8_t* data, size_t size)
{
    using Check = bool (*)(const uint8_t*, size_t);
    static const std::pair<std::string_view, Check> checks[] = {
        {"JPEG", declaresHugeJpeg}, {"PNG", declaresHugePng},   {"WebP", declaresHugeWebp},   {"GIF", declaresHugeGif},
        {"TIFF", declaresHugeTiff}, {"HEIF", declaresHugeHeif}, {"JPEG XL", declaresHugeJxl},
    };
    // Formats not named in the table, such as BMP, fall through to false here.
    for (const auto& [name, check] : checks) {
        if (format.name == name)
            return check(data, size);
    }
    return false;
}

}  // namespace fuzzing
