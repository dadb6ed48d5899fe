#include "HeifReader.h"

#include <libheif/heif.h>

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ColourProfile.h"
#include "DecodedPicture.h"
#include "ReaderInput.h"

namespace picture {

namespace {

void check(const heif_error& error)
{
    if (error.code == heif_error_Ok)
        return;
    // libheif says a picture beyond its size limit is a memory error.
    std::string reason = "libheif: " + std::string(error.message ? error.message : "");
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        refuseInvalid(reason);
    if (error.code == heif_error_Memory_allocation_error)
        throw std::bad_alloc();
    if (error.subcode == heif_suberror_End_of_data)
        refuseTruncated(reason);
    refuseInvalid(reason);
}

// The same for a call that reads the file: a file that ended under it is
// refused as a file cut short, whatever libheif made of the zeros it got.
void check(const heif_error& error, const ReaderInput& input)
{
    if (error.code != heif_error_Ok && input.cutShort())
        refuseTruncated("libheif: " + std::string(error.message ? error.message : "") + ", the file cut short");
    check(error);
}

template <typename T, void (*release)(T*)>
class Owned {
public:
    Owned() = default;
    explicit Owned(T* object) : object_(object) {}
    ~Owned()
    {
        if (object_)
            release(object_);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    T* get() const { return object_; }
    T** receive() { return &object_; }

private:
    T* object_ = nullptr;
};

using Context = Owned<heif_context, heif_context_free>;
using Handle = Owned<const heif_image_handle, heif_image_handle_release>;
using Image = Owned<const heif_image, heif_image_release>;

ReaderInput& inputOf(void* userdata)
{
    return *static_cast<ReaderInput*>(userdata);
}

int64_t positionOf(void* userdata)
{
    return int64_t(inputOf(userdata).position());
}

// libheif checks that the file is long enough before it reads, and aborts
// the program when a read it checked then fails: a read cut short (the read
// cancelled, or the file shortened since it was opened) hands it zeros, the
// next check ends the decode, and a decode that got that far is refused.
int readBytes(void* data, size_t size, void* userdata)
{
    ReaderInput& input = inputOf(userdata);
    const size_t got = input.read(std::span(static_cast<uint8_t*>(data), size));
    std::fill_n(static_cast<uint8_t*>(data) + got, size - got, uint8_t(0));
    return 0;
}

int seekTo(int64_t position, void* userdata)
{
    inputOf(userdata).seek(uint64_t(std::max<int64_t>(position, 0)));
    return 0;
}

heif_reader_grow_status sizeReached(int64_t size, void* userdata)
{
    const ReaderInput& input = inputOf(userdata);
    return uint64_t(size) <= input.size() && !input.cancelled() && !input.cutShort()
               ? heif_reader_grow_status_size_reached
               : heif_reader_grow_status_size_beyond_eof;
}

const heif_reader readerCalls{1, positionOf, readBytes, seekTo, sizeReached};

// How far a grid's tiles may reach past the picture they make up. Encoders
// pad tiles to the coding block or a tile size of a few hundred pixels.
constexpr int tileOverhang = 1024;

// The file's boxes, with every image side at most sideLimit - 1 pixels.
Context readContext(ReaderInput& input, int sideLimit)
{
    Context context(heif_context_alloc());
    if (!context.get())
        throw std::bad_alloc();
    heif_context_set_maximum_image_size_limit(context.get(), sideLimit);
    input.seek(0);
    check(heif_context_read_from_reader(context.get(), &readerCalls, &input, nullptr), input);
    return context;
}

Handle primaryImage(const Context& context)
{
    Handle handle;
    check(heif_context_get_primary_image_handle(context.get(), const_cast<heif_image_handle**>(handle.receive())));
    return handle;
}

void rgbToBgr(const uint8_t* rgb, uint8_t* bgr, int32_t width)
{
    for (int32_t x = 0; x < width; ++x, rgb += 3, bgr += 3) {
        bgr[0] = rgb[2];
        bgr[1] = rgb[1];
        bgr[2] = rgb[0];
    }
}

void rgbaOnWhite(const uint8_t* rgba, uint8_t* bgr, int32_t width)
{
    for (int32_t x = 0; x < width; ++x, rgba += 4, bgr += 3) {
        bgr[0] = overWhite(rgba[2], rgba[3]);
        bgr[1] = overWhite(rgba[1], rgba[3]);
        bgr[2] = overWhite(rgba[0], rgba[3]);
    }
}

// Channels of more than 8 bits come as two bytes each, low byte first.
uint32_t deepLevel(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

void deepRgbToBgr(const uint8_t* rgb, uint8_t* bgr, int32_t width, uint32_t full)
{
    for (int32_t x = 0; x < width; ++x, rgb += 6, bgr += 3) {
        bgr[0] = roundedToEightBits(deepLevel(rgb + 4), full);
        bgr[1] = roundedToEightBits(deepLevel(rgb + 2), full);
        bgr[2] = roundedToEightBits(deepLevel(rgb), full);
    }
}

void deepRgbaOnWhite(const uint8_t* rgba, uint8_t* bgr, int32_t width, uint32_t full)
{
    for (int32_t x = 0; x < width; ++x, rgba += 8, bgr += 3) {
        const uint32_t alpha = deepLevel(rgba + 6);
        bgr[0] = overWhiteDeep(deepLevel(rgba + 4), alpha, full);
        bgr[1] = overWhiteDeep(deepLevel(rgba + 2), alpha, full);
        bgr[2] = overWhiteDeep(deepLevel(rgba), alpha, full);
    }
}

// The decoded rows into the picture, deeper channels rounded to 8 bits
// (libheif's own reduction cuts them).
void copyRows(const heif_image* image, bool alpha, Bitmap& picture)
{
    int stride = 0;
    const uint8_t* rows = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int bits = heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved);
    if (!rows || heif_image_get_width(image, heif_channel_interleaved) != picture.width() ||
        heif_image_get_height(image, heif_channel_interleaved) != picture.height() || bits < 8 || bits > 16)
        refuseInvalid("a decoded image of another size or depth");
    const uint32_t full = (1u << bits) - 1;
    for (int32_t y = 0; y < picture.height(); ++y) {
        const uint8_t* in = rows + ptrdiff_t(y) * stride;
        if (bits > 8 && alpha)
            deepRgbaOnWhite(in, picture.row(y), picture.width(), full);
        else if (bits > 8)
            deepRgbToBgr(in, picture.row(y), picture.width(), full);
        else if (alpha)
            rgbaOnWhite(in, picture.row(y), picture.width());
        else
            rgbToBgr(in, picture.row(y), picture.width());
    }
}

using DecodingOptions = Owned<heif_decoding_options, heif_decoding_options_free>;
using Nclx = Owned<heif_color_profile_nclx, heif_nclx_color_profile_free>;

// The tone curves of the video standards an nclx box names by number: those
// of BT.709 and BT.2020 are, on a screen, sRGB's; PQ and HLG are no curve of
// 8-bit levels and are left as they are (0 then).
double curveExponent(heif_transfer_characteristics transfer, bool& known)
{
    known = true;
    switch (transfer) {
    case heif_transfer_characteristic_linear: return 1.0;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M: return 2.2;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G: return 2.8;
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_unspecified:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_IEC_61966_2_1:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit: return 0.0;
    default: known = false; return 0.0;
    }
}

// An ICC profile ('prof' or 'rICC') says the colours; else an nclx box's
// primaries and curve do.
void convertStatedColours(const heif_image_handle* handle, Bitmap& picture)
{
    constexpr size_t largestProfile = 16 << 20;
    const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    if (size > 0 && size <= largestProfile) {
        std::vector<uint8_t> profile(size);
        if (heif_image_handle_get_raw_color_profile(handle, profile.data()).code == heif_error_Ok) {
            convertProfileToSrgb(picture, profile);
            return;
        }
    }
    Nclx nclx;
    if (heif_image_handle_get_nclx_color_profile(handle, nclx.receive()).code != heif_error_Ok || !nclx.get())
        return;
    const heif_color_profile_nclx& n = *nclx.get();
    bool known = false;
    const double exponent = curveExponent(n.transfer_characteristics, known);
    if (!known)
        return;
    const double chromaticities[8] = {n.color_primary_red_x,   n.color_primary_red_y,  n.color_primary_green_x,
                                      n.color_primary_green_y, n.color_primary_blue_x, n.color_primary_blue_y,
                                      n.color_primary_white_x, n.color_primary_white_y};
    const bool srgbPrimaries = n.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                               n.color_primaries == heif_color_primaries_unspecified;
    convertPrimariesToSrgb(picture, srgbPrimaries ? nullptr : chromaticities, exponent);
}

}  // namespace

Bitmap decodeHeif(std::span<const uint8_t> bytes)
{
    ReaderInput input(bytes);
    return decodeHeif(input);
}

namespace {

Handle itself(Handle primary)
{
    return primary;
}

Handle firstThumbnail(Handle primary)
{
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), &id, 1) != 1)
        refuseInvalid("no thumbnail");
    Handle thumbnail;
    check(heif_image_handle_get_thumbnail(primary.get(), id, const_cast<heif_image_handle**>(thumbnail.receive())));
    return thumbnail;
}

// The primary image, or the image of it that `shown` picks.
Bitmap decodeImage(ReaderInput& input, Handle (*shown)(Handle primary))
{
    Context context = readContext(input, maxPictureSide);
    Handle handle = primaryImage(context);
    int32_t width = heif_image_handle_get_width(handle.get());
    int32_t height = heif_image_handle_get_height(handle.get());
    checkPictureBounds(width, height, 24);
    // libheif makes a tiled or overlaid picture's canvas at the size its own
    // descriptor gives, not the size declared for the picture: a few bytes
    // could have it fill gigabytes. Read again, with no side of any image in
    // the file (canvas or tile) allowed far past the picture's longer side;
    // the last tiles may overhang the picture.
    context = readContext(input, std::max(width, height) + tileOverhang + 1);
    handle = shown(primaryImage(context));
    width = heif_image_handle_get_width(handle.get());
    height = heif_image_handle_get_height(handle.get());
    // libheif has read every box; the decoding reads each tile's data.
    input.countAgain();
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle.get()) > 8 ||
                      heif_image_handle_get_chroma_bits_per_pixel(handle.get()) > 8;
    const heif_chroma chroma = deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                                    : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    DecodingOptions options(heif_decoding_options_alloc());
    if (!options.get())
        throw std::bad_alloc();
    // A deeper channel in a picture of 8 bits (an alpha plane) is reduced by libheif.
    options.get()->convert_hdr_to_8bit = !deep;
    Image image;
    check(heif_decode_image(handle.get(), const_cast<heif_image**>(image.receive()), heif_colorspace_RGB, chroma,
                            options.get()),
          input);
    if (input.cutShort())
        refuseTruncated("the file ended while libheif read it");
    Bitmap picture = allocateDecoded(width, height, 24);
    copyRows(image.get(), alpha, picture);
    convertStatedColours(handle.get(), picture);
    return picture;
}

}  // namespace

Bitmap decodeHeif(ReaderInput& input)
{
    return decodeImage(input, itself);
}

std::optional<PicturePreview> decodeHeifPreview(ReaderInput& input)
{
    Context context = readContext(input, maxPictureSide);
    Handle primary = primaryImage(context);
    if (heif_image_handle_get_number_of_thumbnails(primary.get()) < 1)
        return std::nullopt;
    const int32_t width = heif_image_handle_get_width(primary.get());
    const int32_t height = heif_image_handle_get_height(primary.get());
    return PicturePreview{decodeImage(input, firstThumbnail), width, height};
}

}  // namespace picture
