#pragma once
// Sizes and codes of the BMP file layout, shared by its reader and writer.
#include <cstddef>
#include <cstdint>

namespace picture::bmp {

inline constexpr size_t fileHeaderSize = 14;
inline constexpr size_t coreHeaderSize = 12;
inline constexpr size_t infoHeaderSize = 40;
// Headers from this size on carry the masks inside themselves.
inline constexpr size_t headerWithMasksSize = 52;
inline constexpr size_t maskFieldOffset = 40;  // within an info header
inline constexpr size_t threeMasksSize = 12;
inline constexpr size_t fourMasksSize = 16;
inline constexpr size_t coreEntrySize = 3;
inline constexpr size_t infoEntrySize = 4;
inline constexpr size_t maxPaletteEntries = 256;

enum Compression : uint32_t {
    uncompressed = 0,
    rle8 = 1,
    rle4 = 2,
    bitFields = 3,
    alphaBitFields = 6,
};

inline uint16_t get16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace picture::bmp
