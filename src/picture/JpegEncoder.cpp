#include "JpegEncoder.h"

#include <algorithm>
#include <optional>

#include "DisplayFormat.h"
#include "Error.h"
#include "FileIo.h"
#include "JpegErrorTrap.h"

#include <jerror.h>

namespace picture {

namespace {

constexpr int quality = 90;
constexpr JDIMENSION rowsPerCall = 16;
constexpr size_t minimumOutput = 64 * 1024;

// Everything libjpeg and the trapped steps share: a plain struct, so that
// no destructor lives where libjpeg may jump out.
struct Compressor {
    jpeg_compress_struct info;
    jpeg::ErrorTrap trap;
    jpeg_destination_mgr destination;
    std::vector<uint8_t>* output;
    const Bitmap* picture;  // 24 bits per pixel
};

Compressor& compressorOf(void* context)
{
    return *static_cast<Compressor*>(context);
}

Compressor& compressorOf(j_compress_ptr info)
{
    return *reinterpret_cast<Compressor*>(info);  // info is the first member
}

bool tryResize(std::vector<uint8_t>& bytes, size_t size) noexcept
{
    try {
        bytes.resize(size);
        return true;
    } catch (...) {
        return false;
    }
}

// Hands libjpeg the output's free space from `used` on, growing it first.
void offerSpace(j_compress_ptr info, size_t used, size_t size)
{
    std::vector<uint8_t>& output = *compressorOf(info).output;
    if (!tryResize(output, size))
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    info->dest->next_output_byte = output.data() + used;
    info->dest->free_in_buffer = size - used;
}

void startOutput(j_compress_ptr info)
{
    size_t pictureBytes = size_t(info->image_width) * info->image_height * 3;
    offerSpace(info, 0, std::max(minimumOutput, pictureBytes / 8));
}

boolean growOutput(j_compress_ptr info)
{
    size_t used = compressorOf(info).output->size();
    offerSpace(info, used, 2 * used);
    return TRUE;
}

void endOutput(j_compress_ptr info)
{
    std::vector<uint8_t>& output = *compressorOf(info).output;
    output.resize(output.size() - info->dest->free_in_buffer);
}

void create(void* context)
{
    Compressor& c = compressorOf(context);
    jpeg_create_compress(&c.info);
    c.destination.init_destination = startOutput;
    c.destination.empty_output_buffer = growOutput;
    c.destination.term_destination = endOutput;
    c.info.dest = &c.destination;
}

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
    std::vector<uint8_t> output;
    Compressor c{};
    c.output = &output;
    c.picture = converted ? &*converted : &picture;
    c.info.err = jpeg::installErrorTrap(c.trap);
    jpeg::DestroyOnExit destroy(reinterpret_cast<j_common_ptr>(&c.info));
    jpeg::runOrThrow(c.trap, create, &c, ErrorKind::Jpeg);
    jpeg::runOrThrow(c.trap, encodeRows, &c, ErrorKind::Jpeg);
    return output;
}

void saveJpegFile(const std::string& path, const Bitmap& picture)
{
    writeFileReplacing(path, encodeJpeg(picture));
}

}  // namespace picture
