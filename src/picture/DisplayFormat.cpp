#include "DisplayFormat.h"

#include <array>
#include <bit>
#include <cstring>

namespace picture {

namespace {

constexpr ColourMasks default16{0x7C00, 0x03E0, 0x001F};
constexpr ColourMasks default32{0xFF0000, 0x00FF00, 0x0000FF};
constexpr int maxTableBits = 16;

// Rows of equal layout: one copy when both run the same way, else row by row.
void copyRows(const Bitmap& source, Bitmap& display)
{
    if (source.pixelBytes() == 0)
        return;
    if (!source.topDown) {
        std::memcpy(display.storedRows(), source.storedRows(), source.pixelBytes());
        return;
    }
    for (int32_t y = 0; y < source.height(); ++y)
        std::memcpy(display.row(y), source.row(y), source.stride());
}

// The colour table as blue-green-red triples for every possible index.
std::array<std::array<uint8_t, 3>, 256> colourLookup(const std::vector<PaletteEntry>& palette)
{
    std::array<std::array<uint8_t, 3>, 256> lookup{};
    for (size_t i = 0; i < palette.size() && i < lookup.size(); ++i)
        lookup[i] = {palette[i].blue, palette[i].green, palette[i].red};
    return lookup;
}

void convertIndexed(const Bitmap& source, Bitmap& display)
{
    const auto lookup = colourLookup(source.palette);
    const int depth = source.bitsPerPixel();
    const unsigned indexMask = (1u << depth) - 1;
    for (int32_t y = 0; y < source.height(); ++y) {
        const uint8_t* in = source.row(y);
        uint8_t* out = display.row(y);
        for (int32_t x = 0; x < source.width(); ++x) {
            size_t bit = size_t(x) * depth;
            unsigned index = (in[bit / 8] >> (8 - depth - bit % 8)) & indexMask;
            std::memcpy(out + 3 * size_t(x), lookup[index].data(), 3);
        }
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
        int width = std::bit_width(mask >> shift_);
        dropped_ = width > maxTableBits ? width - maxTableBits : 0;
        uint32_t largest = (mask >> shift_) >> dropped_;
        levels_.resize(size_t(largest) + 1);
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
void convertMaskedRows(const Bitmap& source, Bitmap& display, const ColourMasks& masks)
{
    const Channel red(masks.red), green(masks.green), blue(masks.blue);
    for (int32_t y = 0; y < source.height(); ++y) {
        const uint8_t* in = source.row(y);
        uint8_t* out = display.row(y);
        for (int32_t x = 0; x < source.width(); ++x, in += BytesPerPixel, out += 3) {
            uint32_t pixel = 0;
            for (int b = 0; b < BytesPerPixel; ++b)
                pixel |= uint32_t(in[b]) << (8 * b);
            out[0] = blue(pixel);
            out[1] = green(pixel);
            out[2] = red(pixel);
        }
    }
}

void convertMasked(const Bitmap& source, Bitmap& display)
{
    if (source.bitsPerPixel() == 16)
        convertMaskedRows<2>(source, display, source.masks.value_or(default16));
    else
        convertMaskedRows<4>(source, display, source.masks.value_or(default32));
}

}  // namespace

Bitmap toDisplayFormat(const Bitmap& source)
{
    Bitmap display(source.width(), source.height(), 24);
    switch (source.bitsPerPixel()) {
    case 24:
        copyRows(source, display);
        break;
    case 16:
    case 32:
        convertMasked(source, display);
        break;
    default:
        convertIndexed(source, display);
        break;
    }
    return display;
}

}  // namespace picture
