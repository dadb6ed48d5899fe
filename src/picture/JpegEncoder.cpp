#include "JpegEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "DisplayFormat.h"
#include "Error.h"
#include "FileIo.h"
#include "JpegErrorTrap.h"
#include "SrgbProfile.h"

namespace picture {

namespace {

constexpr int quality = 90;
constexpr JDIMENSION rowsPerCall = 16;

// Everything libjpeg and the trapped steps share: a plain struct, so that
// no destructor lives where libjpeg may jump out. The output is libjpeg's
// own memory destination: a malloc'd buffer it grows as the data comes.
struct Compressor {
    jpeg_compress_struct info;
    jpeg::ErrorTrap trap;
    unsigned char* output;
    unsigned long outputSize;
    const Bitmap* picture;  // 24 bits per pixel
};

Compressor& compressorOf(void* context)
{
    return *static_cast<Compressor*>(context);
}

void create(void* context)
{
    Compressor& c = compressorOf(context);
    jpeg_create_compress(&c.info);
    jpeg_mem_dest(&c.info, &c.output, &c.outputSize);
}

// Frees the output buffer libjpeg allocated, whether the encoding finished or not.
class OutputFreed {
public:
    explicit OutputFreed(unsigned char*& output) : output_(output) {}
    ~OutputFreed() { std::free(output_); }
    OutputFreed(const OutputFreed&) = delete;
    OutputFreed& operator=(const OutputFreed&) = delete;

private:
    unsigned char*& output_;
};

void setParameters(jpeg_compress_struct& info, const Bitmap& picture)
{
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
}

void encodeRows(void* context)
{
    Compressor& c = compressorOf(context);
    setParameters(c.info, *c.picture);
    jpeg_start_compress(&c.info, TRUE);
    // Every opened picture is brought to sRGB; the file says so for other programs.
    const std::span<const uint8_t> profile = srgbProfile();
    jpeg_write_icc_profile(&c.info, profile.data(), unsigned(profile.size()));
    JSAMPROW rows[rowsPerCall];
    while (c.info.next_scanline < c.info.image_height) {
        JDIMENSION first = c.info.next_scanline;
        JDIMENSION count = std::min(rowsPerCall, c.info.image_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = const_cast<uint8_t*>(c.picture->row(int32_t(first + i)));  // libjpeg only reads them
        jpeg_write_scanlines(&c.info, rows, count);
    }
    jpeg_finish_compress(&c.info);
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const Bitmap& picture)
{
    if (picture.empty())
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    std::optional<Bitmap> converted;
    if (picture.bitsPerPixel() != 24)
        converted = toDisplayFormat(picture);
    Compressor c{};
    c.picture = converted ? &*converted : &picture;
    c.info.err = jpeg::installErrorTrap(c.trap);
    OutputFreed freed(c.output);
    // Armed before the object exists: jpeg_destroy is harmless on an object
    // whose creation failed, and so nothing is left if it fails half way.
    jpeg::DestroyOnExit destroy(reinterpret_cast<j_common_ptr>(&c.info));
    jpeg::runOrThrow(c.trap, create, &c, ErrorKind::Jpeg);
    jpeg::runOrThrow(c.trap, encodeRows, &c, ErrorKind::Jpeg);
    return std::vector<uint8_t>(c.output, c.output + c.outputSize);
}

void saveJpegFile(const std::string& path, const Bitmap& picture)
{
    writeFileReplacing(path, encodeJpeg(picture));
}

}  // namespace picture
