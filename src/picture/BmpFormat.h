#pragma once
// Sizes and codes of the BMP file layout, shared by its reader and writer.
#include <cstddef>
#include <cstdint>

namespace picture::bmp {

inline constexpr size_t fileHeaderSize = 14;
inline constexpr uint8_t signature[2] = {'B', 'M'};
// The file header: signature, file size, two reserved words, pixel offset.
inline constexpr size_t pixelOffsetField = 10;  // byte offset within the file header
inline constexpr uint16_t reservedWord = 0;

inline constexpr size_t coreHeaderSize = 12;
inline constexpr size_t infoHeaderSize = 40;
// The Windows headers that extend the info header: masks (52), alpha mask
// (56), colour space (108), ICC profile (124).
inline constexpr size_t v2HeaderSize = 52;
inline constexpr size_t v3HeaderSize = 56;
inline constexpr size_t v4HeaderSize = 108;
inline constexpr size_t v5HeaderSize = 124;
// OS/2 2.x headers come in any size from 16 to 64 bytes, the missing fields zero.
inline constexpr size_t os2MinHeaderSize = 16;
inline constexpr size_t os2MaxHeaderSize = 64;

// Fields of a core header, by their byte offset within it (16 bits each).
namespace core {
inline constexpr size_t widthField = 4;
inline constexpr size_t heightField = 6;
inline constexpr size_t planesField = 8;
inline constexpr size_t bitsField = 10;
}  // namespace core

// Fields of an info header and its extensions, by their byte offset within it.
namespace info {
inline constexpr size_t widthField = 4;          // 32 bits, signed
inline constexpr size_t heightField = 8;         // 32 bits, signed: negative for top-down rows
inline constexpr size_t planesField = 12;        // 16 bits
inline constexpr size_t bitsField = 14;          // 16 bits
inline constexpr size_t compressionField = 16;
inline constexpr size_t xPelsPerMeterField = 24;
inline constexpr size_t yPelsPerMeterField = 28;
inline constexpr size_t coloursUsedField = 32;
inline constexpr size_t importantColoursField = 36;
}  // namespace info

inline constexpr uint16_t singlePlane = 1;
// Headers from this size on carry the masks inside themselves.
inline constexpr size_t headerWithMasksSize = v2HeaderSize;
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
