/*
 * Turns a picture of any stored depth into 24-bit blue, green, red for display, either whole or
 * one area at a time. convertArea clips the area to the source and picks a path by depth. 24-bit
 * rows are copied, 16- and 32-bit pixels are unpacked through per-channel tables built from the
 * masks, and other depths go through the colour table by packed index. Display is written at the
 * source's coordinates.
 */
#include "DisplayFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "PixelLayout.h"

namespace picture {

namespace {

// Caps a channel's lookup table at 65536 entries.
constexpr int maxTableBits = 16;

// Rows of equal layout: one copy when the whole picture is taken and both
// run the same way, else row by row.
void copyRows(const Bitmap& source, Bitmap& display, const Area& area)
{
    if (source.pixelBytes() == 0)
        return;
    const bool whole = area == Area{0, 0, source.width(), source.height()};
    // The single copy covers all stored rows at once, so both pictures must store their rows in
    // the same direction.
    if (whole && source.topDown == display.topDown) {
        std::memcpy(display.storedRows(), source.storedRows(), source.pixelBytes());
        return;
    }
    const size_t offset = size_t(area.Left) * 3, bytes = size_t(area.Right - area.Left) * 3;
    for (int32_t y = area.Top; y < area.Bottom; ++y)
        std::memcpy(display.row(y) + offset, source.row(y) + offset, bytes);
}

// The colour table as blue-green-red triples for every possible index.
std::array<std::array<uint8_t, 3>, 256> colourLookup(const std::vector<PaletteEntry>& palette)
{
    std::array<std::array<uint8_t, 3>, 256> lookup{};
    // Indices past the table's end stay black, and so does every index of a picture with no table.
    for (size_t i = 0; i < palette.size() && i < lookup.size(); ++i)
        lookup[i] = {palette[i].blue, palette[i].green, palette[i].red};
    return lookup;
}

void convertIndexed(const Bitmap& source, Bitmap& display, const Area& area)
{
    const auto lookup = colourLookup(source.palette);
    const unsigned depth = source.bitsPerPixel();
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
        const uint8_t* in = source.row(y);
        uint8_t* out = display.row(y);
        for (int32_t x = area.Left; x < area.Right; ++x)
            std::memcpy(out + 3 * size_t(x), lookup[packedPixel(in, x, depth)].data(), 3);
    }
}

// One colour channel of a masked pixel: its bits moved down and scaled to
// 0..255 (a 5-bit 3 gives 25, as round(3 * 255 / 31)). Channels wider than
// 16 bits keep their top 16 bits.
class Channel {
public:
    explicit Channel(uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask))
    {
        // Example: mask 0xF800 gives shift 11, width 5 and largest 31. A mask 24 bits wide drops
        // its 8 low bits, leaving a table of 65536 entries.
        int width = std::bit_width(mask >> shift_);
        dropped_ = width > maxTableBits ? width - maxTableBits : 0;
        uint32_t largest = (mask >> shift_) >> dropped_;
        levels_.resize(size_t(largest) + 1);
        // A zero mask leaves a single entry 0, so that channel reads as black.
        for (uint32_t v = 0; v <= largest && largest != 0; ++v)
            levels_[v] = uint8_t((uint64_t(v) * 255 + largest / 2) / largest);
    }
    uint8_t operator()(uint32_t pixel) const { return levels_[((pixel & mask_) >> shift_) >> dropped_]; }

private:
    uint32_t mask_;
    int shift_;
    int dropped_ = 0;
    std::vector<uint8_t> levels_;
};

template <int BytesPerPixel>
void convertMaskedRows(const Bitmap& source, Bitmap& display, const ColourMasks& masks, const Area& area)
{
    const Channel red(masks.red), green(masks.green), blue(masks.blue);
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
        const uint8_t* in = source.row(y) + size_t(area.Left) * BytesPerPixel;
        uint8_t* out = display.row(y) + size_t(area.Left) * 3;
        for (int32_t x = area.Left; x < area.Right; ++x, in += BytesPerPixel, out += 3) {
            uint32_t pixel = 0;
            // Bytes are assembled little-endian, low byte first.
            for (int b = 0; b < BytesPerPixel; ++b)
                pixel |= uint32_t(in[b]) << (8 * b);
            out[0] = blue(pixel);
            out[1] = green(pixel);
            out[2] = red(pixel);
        }
    }
}

void convertMasked(const Bitmap& source, Bitmap& display, const Area& area)
{
    const ColourMasks masks = masksOf(source);
    // Any depth other than 16 takes the 4-byte path; convertArea sends only 16 and 32 here.
    if (source.bitsPerPixel() == 16)
        convertMaskedRows<2>(source, display, masks, area);
    else
        convertMaskedRows<4>(source, display, masks, area);
}

Area clippedTo(const Area& area, const Bitmap& picture)
{
    // Each edge is clamped on its own, which can leave Left >= Right; convertArea treats that as
    // nothing to convert.
    return {std::clamp(area.Left, 0, picture.width()), std::clamp(area.Top, 0, picture.height()),
            std::clamp(area.Right, 0, picture.width()), std::clamp(area.Bottom, 0, picture.height())};
}

}  // namespace

Bitmap toDisplayFormat(const Bitmap& source)
{
    Bitmap display(source.width(), source.height(), 24);
    convertArea(source, display, {0, 0, source.width(), source.height()});
    return display;
}

void convertArea(const Bitmap& source, Bitmap& display, const Area& area)
{
    const Area clipped = clippedTo(area, source);
    if (clipped.Left >= clipped.Right || clipped.Top >= clipped.Bottom)
        return;
    switch (source.bitsPerPixel()) {
    case 24:
        copyRows(source, display, clipped);
        break;
    case 16:
    case 32:
        convertMasked(source, display, clipped);
        break;
    // Every depth but 16, 24 and 32 is read as colour-table indices.
    default:
        convertIndexed(source, display, clipped);
        break;
    }
}

}  // namespace picture
