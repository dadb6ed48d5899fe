#include "BmpReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "BmpFormat.h"
#include "Error.h"
#include "FileIo.h"

namespace picture {

namespace {

using namespace bmp;

[[noreturn]] void refuseAsInvalid()
{
    throw Error(ErrorKind::InvalidGraphic, std::string(messages::invalidBitmap));
}

[[noreturn]] void refuseAsCutOff()
{
    throw Error(ErrorKind::ReadError, std::string(messages::streamRead));
}

// The bytes [offset, offset + length) of the file; a read error when the file ends before.
std::span<const uint8_t> requireBytes(std::span<const uint8_t> file, uint64_t offset, uint64_t length)
{
    if (offset > file.size() || length > file.size() - offset)
        refuseAsCutOff();
    return file.subspan(size_t(offset), size_t(length));
}

// OS/2 2.x headers use compression 3 and 4 for Huffman and RLE24 codes, not
// for bit fields; Windows headers of 52 bytes and more hold the masks.
enum class HeaderFamily { Core, Os2, Windows };

HeaderFamily familyOf(uint32_t headerSize)
{
    switch (headerSize) {
    case coreHeaderSize:
        return HeaderFamily::Core;
    case infoHeaderSize: case 52: case 56: case 108: case 124:
        return HeaderFamily::Windows;
    default:
        if (headerSize >= 16 && headerSize <= 64)
            return HeaderFamily::Os2;
        refuseAsInvalid();
    }
}

// Every field we use of any info header; zero where a shorter header lacks it.
struct InfoHeader {
    HeaderFamily family = HeaderFamily::Windows;
    std::span<const uint8_t> bytes;
    int64_t width = 0;
    int64_t height = 0;  // negative for top-down rows
    uint32_t planes = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = uncompressed;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t coloursUsed = 0;
    uint32_t importantColours = 0;

    bool isRunLength() const { return compression == rle8 || compression == rle4; }
    bool hasBitFields() const
    {
        return family == HeaderFamily::Windows && (compression == bitFields || compression == alphaBitFields);
    }
    bool masksInHeader() const { return bytes.size() >= headerWithMasksSize; }
    size_t maskBytesAfterHeader() const
    {
        if (!hasBitFields() || masksInHeader())
            return 0;
        return compression == alphaBitFields ? fourMasksSize : threeMasksSize;
    }
    int64_t rows() const { return height < 0 ? -height : height; }
};

// Reads a field only when the header holds all of it.
class HeaderFields {
public:
    explicit HeaderFields(std::span<const uint8_t> header) : header_(header) {}
    uint16_t u16(size_t offset) const { return offset + 2 <= header_.size() ? get16(&header_[offset]) : 0; }
    uint32_t u32(size_t offset) const { return offset + 4 <= header_.size() ? get32(&header_[offset]) : 0; }

private:
    std::span<const uint8_t> header_;
};

InfoHeader parseInfoHeader(std::span<const uint8_t> bytes, HeaderFamily family)
{
    HeaderFields field(bytes);
    InfoHeader header;
    header.family = family;
    header.bytes = bytes;
    if (family == HeaderFamily::Core) {
        header.width = field.u16(4);
        header.height = field.u16(6);
        header.planes = field.u16(8);
        header.bitsPerPixel = field.u16(10);
        return header;
    }
    header.width = int32_t(field.u32(4));
    header.height = int32_t(field.u32(8));
    header.planes = field.u16(12);
    header.bitsPerPixel = field.u16(14);
    header.compression = field.u32(16);
    header.xPelsPerMeter = int32_t(field.u32(24));
    header.yPelsPerMeter = int32_t(field.u32(28));
    header.coloursUsed = field.u32(32);
    header.importantColours = field.u32(36);
    return header;
}

bool compressionFitsDepth(const InfoHeader& header)
{
    switch (header.compression) {
    case uncompressed:
        return true;  // the depth itself is checked with the size bounds
    case rle8:
        return header.bitsPerPixel == 8;
    case rle4:
        return header.bitsPerPixel == 4;
    case bitFields: case alphaBitFields:
        return header.hasBitFields() && (header.bitsPerPixel == 16 || header.bitsPerPixel == 32);
    default:
        return false;
    }
}

// Run-length codes count rows from the bottom; a top-down RLE file has no meaning.
void checkLayout(const InfoHeader& header)
{
    if (header.planes != 1 || !compressionFitsDepth(header) || header.width <= 0 || header.height == 0 ||
        (header.isRunLength() && header.height < 0))
        refuseAsInvalid();
    checkPictureBounds(header.width, header.rows(), header.isRunLength() ? 24 : int(header.bitsPerPixel));
}

bool isContiguous(uint32_t mask)
{
    if (mask == 0)
        return false;
    uint64_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Each channel one unbroken run of bits inside the pixel, no two channels sharing a bit.
bool masksAreUsable(const ColourMasks& masks, uint32_t bitsPerPixel)
{
    uint64_t pixelBits = (uint64_t(1) << bitsPerPixel) - 1;
    uint64_t all = uint64_t(masks.red) | masks.green | masks.blue;
    return isContiguous(masks.red) && isContiguous(masks.green) && isContiguous(masks.blue) &&
           std::popcount(all) == std::popcount(masks.red) + std::popcount(masks.green) + std::popcount(masks.blue) &&
           (all & ~pixelBits) == 0;
}

ColourMasks readMasks(std::span<const uint8_t> file, const InfoHeader& header)
{
    auto bytes = header.masksInHeader()
                     ? header.bytes.subspan(maskFieldOffset, threeMasksSize)
                     : requireBytes(file, fileHeaderSize + header.bytes.size(), header.maskBytesAfterHeader());
    ColourMasks masks{get32(&bytes[0]), get32(&bytes[4]), get32(&bytes[8])};
    if (!masksAreUsable(masks, header.bitsPerPixel))
        refuseAsInvalid();
    return masks;
}

struct ColourTableSpan {
    uint64_t offset = 0;
    uint64_t entries = 0;
    size_t entrySize = infoEntrySize;

    uint64_t end() const { return offset + entries * entrySize; }
};

ColourTableSpan locateColourTable(const InfoHeader& header, uint32_t pixelOffset)
{
    ColourTableSpan table;
    table.offset = fileHeaderSize + header.bytes.size() + header.maskBytesAfterHeader();
    uint64_t fullTable = header.bitsPerPixel <= 8 ? uint64_t(1) << header.bitsPerPixel : 0;
    if (header.family == HeaderFamily::Core) {
        // A core header has no count: a shorter table shows by where the pixels start.
        table.entrySize = coreEntrySize;
        uint64_t room = pixelOffset > table.offset ? (pixelOffset - table.offset) / coreEntrySize : 0;
        table.entries = room > 0 && room < fullTable ? room : fullTable;
    } else {
        table.entries = header.coloursUsed != 0 ? header.coloursUsed : fullTable;
    }
    return table;
}

// At most as many entries as the depth can index, and never more than 256.
std::vector<PaletteEntry> readColours(std::span<const uint8_t> table, size_t entrySize, uint32_t bitsPerPixel)
{
    size_t usable = bitsPerPixel <= 8 ? size_t(1) << bitsPerPixel : maxPaletteEntries;
    std::vector<PaletteEntry> colours(std::min(table.size() / entrySize, usable));
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint8_t* entry = &table[i * entrySize];
        colours[i] = PaletteEntry{entry[0], entry[1], entry[2], 0};
    }
    return colours;
}

Bitmap copyRows(const InfoHeader& header, std::span<const uint8_t> pixelData)
{
    Bitmap picture(int32_t(header.width), int32_t(header.rows()), uint16_t(header.bitsPerPixel));
    size_t present = std::min(pixelData.size(), picture.pixelBytes());
    if (present != 0)
        std::memcpy(picture.storedRows(), pixelData.data(), present);
    return picture;
}

// Paints palette colours into a 24-bit picture at a cursor that the
// run-length codes move; whatever falls outside the picture is dropped.
class RunLengthCanvas {
public:
    RunLengthCanvas(Bitmap& picture, const std::vector<PaletteEntry>& colours)
        : picture_(picture), colours_(colours)
    {
    }

    template <class IndexAt>
    void paint(size_t count, IndexAt indexAt)
    {
        if (y_ < picture_.height() && x_ < picture_.width()) {
            size_t visible = std::min<size_t>(count, size_t(picture_.width() - x_));
            uint8_t* pixel = picture_.storedRows() + size_t(y_) * picture_.stride() + size_t(x_) * 3;
            for (size_t i = 0; i < visible; ++i, pixel += 3)
                putColour(pixel, indexAt(i));
        }
        x_ += int64_t(count);
    }
    void endLine()
    {
        x_ = 0;
        ++y_;
    }
    void move(uint8_t right, uint8_t up)
    {
        x_ += right;
        y_ += up;
    }
    bool finished() const { return y_ >= picture_.height(); }

private:
    // Indices beyond the colour table paint black, as unpainted pixels are.
    void putColour(uint8_t* pixel, unsigned index) const
    {
        if (index >= colours_.size())
            return;
        pixel[0] = colours_[index].blue;
        pixel[1] = colours_[index].green;
        pixel[2] = colours_[index].red;
    }

    Bitmap& picture_;
    const std::vector<PaletteEntry>& colours_;
    int64_t x_ = 0;
    int64_t y_ = 0;  // stored row: the bottom row first
};

uint8_t nibble(uint8_t pair, size_t i)
{
    return i % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

// Absolute mode: `count` literal indices, padded to a 16-bit boundary.
// Returns the bytes taken, or nothing when the data ends inside them.
std::optional<size_t> paintLiterals(RunLengthCanvas& canvas, std::span<const uint8_t> data, size_t count,
                                    bool fourBit)
{
    size_t bytes = fourBit ? (count + 1) / 2 : count;
    size_t present = std::min(bytes, data.size());
    size_t pixels = std::min(count, fourBit ? present * 2 : present);
    if (fourBit)
        canvas.paint(pixels, [&](size_t i) { return nibble(data[i / 2], i); });
    else
        canvas.paint(pixels, [&](size_t i) { return data[i]; });
    if (present < bytes)
        return std::nullopt;
    return (bytes + 1) & ~size_t(1);
}

void expandRunLengths(RunLengthCanvas& canvas, std::span<const uint8_t> data, bool fourBit)
{
    size_t at = 0;
    while (!canvas.finished() && data.size() - at >= 2) {
        uint8_t count = data[at];
        uint8_t code = data[at + 1];
        at += 2;
        if (count != 0) {
            if (fourBit)
                canvas.paint(count, [code](size_t i) { return nibble(code, i); });
            else
                canvas.paint(count, [code](size_t) { return code; });
            continue;
        }
        switch (code) {
        case 0:
            canvas.endLine();
            break;
        case 1:
            return;
        case 2:
            if (data.size() - at < 2)
                return;
            canvas.move(data[at], data[at + 1]);
            at += 2;
            break;
        default:
            auto taken = paintLiterals(canvas, data.subspan(at), code, fourBit);
            if (!taken)
                return;
            at = std::min(data.size(), at + *taken);
        }
    }
}

Bitmap expandRunLengthRows(const InfoHeader& header, const std::vector<PaletteEntry>& colours,
                           std::span<const uint8_t> pixelData)
{
    Bitmap picture(int32_t(header.width), int32_t(header.rows()), 24);
    RunLengthCanvas canvas(picture, colours);
    expandRunLengths(canvas, pixelData, header.compression == rle4);
    return picture;
}

}  // namespace

Bitmap readBmp(std::span<const uint8_t> file)
{
    auto fileHeader = requireBytes(file, 0, fileHeaderSize);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        refuseAsInvalid();
    uint32_t pixelOffsetField = get32(&fileHeader[10]);

    uint32_t headerSize = get32(requireBytes(file, fileHeaderSize, 4).data());
    HeaderFamily family = familyOf(headerSize);
    InfoHeader header = parseInfoHeader(requireBytes(file, fileHeaderSize, headerSize), family);
    checkLayout(header);

    std::optional<ColourMasks> masks;
    if (header.hasBitFields())
        masks = readMasks(file, header);
    ColourTableSpan table = locateColourTable(header, pixelOffsetField);
    auto colours = readColours(requireBytes(file, table.offset, table.entries * table.entrySize), table.entrySize,
                               header.bitsPerPixel);

    // Pixels start where the file header says, but never inside the headers or the table.
    uint64_t pixelOffset = std::max<uint64_t>(pixelOffsetField, table.end());
    auto pixelData = pixelOffset < file.size() ? file.subspan(size_t(pixelOffset)) : std::span<const uint8_t>();

    if (header.isRunLength()) {
        Bitmap picture = expandRunLengthRows(header, colours, pixelData);
        picture.xPelsPerMeter = header.xPelsPerMeter;
        picture.yPelsPerMeter = header.yPelsPerMeter;
        return picture;
    }
    Bitmap picture = copyRows(header, pixelData);
    picture.topDown = header.height < 0;
    picture.palette = std::move(colours);
    picture.masks = masks;
    picture.header = family == HeaderFamily::Core ? HeaderKind::Core : HeaderKind::Info;
    picture.xPelsPerMeter = header.xPelsPerMeter;
    picture.yPelsPerMeter = header.yPelsPerMeter;
    picture.importantColours = header.importantColours;
    return picture;
}

Bitmap loadBmpFile(const std::string& path)
{
    return readBmp(readFile(path));
}

}  // namespace picture
