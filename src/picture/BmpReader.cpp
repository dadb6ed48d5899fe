#include "BmpReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "BmpFormat.h"
#include "Error.h"
#include "InputFile.h"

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

// Bytes held in memory, read the way InputFile reads a file.
class MemoryInput {
public:
    explicit MemoryInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t size() const { return bytes_.size(); }
    void seek(uint64_t offset) { position_ = std::min<uint64_t>(offset, bytes_.size()); }
    size_t readOrThrow(std::span<uint8_t> into)
    {
        size_t n = std::min<size_t>(into.size(), bytes_.size() - size_t(position_));
        if (n != 0)
            std::memcpy(into.data(), bytes_.data() + position_, n);
        position_ += n;
        return n;
    }

private:
    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;
};

// The bytes [offset, offset + length) of the input; a read error when it ends before.
template <class Input>
std::vector<uint8_t> requireBytes(Input& input, uint64_t offset, uint64_t length)
{
    if (offset > input.size() || length > input.size() - offset)
        refuseAsCutOff();
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    input.seek(offset);
    if (input.readOrThrow(bytes) != bytes.size())
        refuseAsCutOff();
    return bytes;
}

// The input from a point on, a buffer at a time, for the run-length codes.
template <class Input>
class ByteStream {
public:
    ByteStream(Input& input, uint64_t offset) : input_(input), buffer_(64 * 1024) { input_.seek(offset); }

    // Up to count bytes into `into`; fewer only where the input ends.
    size_t take(uint8_t* into, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            if (at_ == held_ && !refill())
                break;
            size_t n = std::min(count - done, held_ - at_);
            std::memcpy(into + done, buffer_.data() + at_, n);
            at_ += n;
            done += n;
        }
        return done;
    }

private:
    bool refill()
    {
        held_ = input_.readOrThrow(buffer_);
        at_ = 0;
        return held_ != 0;
    }

    Input& input_;
    std::vector<uint8_t> buffer_;
    size_t held_ = 0;
    size_t at_ = 0;
};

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
    std::vector<uint8_t> bytes;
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

InfoHeader parseInfoHeader(std::vector<uint8_t> bytes, HeaderFamily family)
{
    InfoHeader header;
    header.family = family;
    header.bytes = std::move(bytes);
    HeaderFields field(header.bytes);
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

template <class Input>
ColourMasks readMasks(Input& input, const InfoHeader& header)
{
    auto bytes = header.masksInHeader()
                     ? std::vector<uint8_t>(header.bytes.begin() + maskFieldOffset,
                                            header.bytes.begin() + maskFieldOffset + threeMasksSize)
                     : requireBytes(input, fileHeaderSize + header.bytes.size(), header.maskBytesAfterHeader());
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

// At most as many entries as the depth can index, and never more than 256;
// the whole table must still lie in the file.
template <class Input>
std::vector<PaletteEntry> readColours(Input& input, const ColourTableSpan& table, uint32_t bitsPerPixel)
{
    if (table.end() > input.size())
        refuseAsCutOff();
    uint64_t usable = bitsPerPixel <= 8 ? uint64_t(1) << bitsPerPixel : maxPaletteEntries;
    auto bytes = requireBytes(input, table.offset, std::min(table.entries, usable) * table.entrySize);
    std::vector<PaletteEntry> colours(bytes.size() / table.entrySize);
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint8_t* entry = &bytes[i * table.entrySize];
        colours[i] = PaletteEntry{entry[0], entry[1], entry[2], 0};
    }
    return colours;
}

// The rows go from the input straight into the picture's own memory.
template <class Input>
Bitmap readRows(Input& input, const InfoHeader& header, uint64_t pixelOffset)
{
    Bitmap picture(int32_t(header.width), int32_t(header.rows()), uint16_t(header.bitsPerPixel));
    uint64_t inInput = pixelOffset < input.size() ? input.size() - pixelOffset : 0;
    size_t present = size_t(std::min<uint64_t>(inInput, picture.pixelBytes()));
    input.seek(pixelOffset);
    input.readOrThrow(std::span(picture.storedRows(), present));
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
// False when the input ends inside them.
template <class Input>
bool paintLiterals(RunLengthCanvas& canvas, ByteStream<Input>& stream, size_t count, bool fourBit)
{
    size_t bytes = fourBit ? (count + 1) / 2 : count;
    size_t padded = (bytes + 1) & ~size_t(1);
    uint8_t data[256];
    size_t got = stream.take(data, padded);
    size_t present = std::min(bytes, got);
    size_t pixels = std::min(count, fourBit ? present * 2 : present);
    if (fourBit)
        canvas.paint(pixels, [&](size_t i) { return nibble(data[i / 2], i); });
    else
        canvas.paint(pixels, [&](size_t i) { return data[i]; });
    return got == padded;
}

template <class Input>
void expandRunLengths(RunLengthCanvas& canvas, ByteStream<Input>& stream, bool fourBit)
{
    uint8_t pair[2];
    while (!canvas.finished() && stream.take(pair, 2) == 2) {
        uint8_t count = pair[0];
        uint8_t code = pair[1];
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
            if (stream.take(pair, 2) != 2)
                return;
            canvas.move(pair[0], pair[1]);
            break;
        default:
            if (!paintLiterals(canvas, stream, code, fourBit))
                return;
        }
    }
}

template <class Input>
Bitmap expandRunLengthRows(Input& input, const InfoHeader& header, const std::vector<PaletteEntry>& colours,
                           uint64_t pixelOffset)
{
    Bitmap picture(int32_t(header.width), int32_t(header.rows()), 24);
    RunLengthCanvas canvas(picture, colours);
    ByteStream stream(input, pixelOffset);
    expandRunLengths(canvas, stream, header.compression == rle4);
    return picture;
}

// Headers first, then only the bytes the picture needs.
template <class Input>
Bitmap readBmpFrom(Input& file)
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
    auto colours = readColours(file, table, header.bitsPerPixel);

    // Pixels start where the file header says, but never inside the headers or the table.
    uint64_t pixelOffset = std::max<uint64_t>(pixelOffsetField, table.end());

    if (header.isRunLength()) {
        Bitmap picture = expandRunLengthRows(file, header, colours, pixelOffset);
        picture.xPelsPerMeter = header.xPelsPerMeter;
        picture.yPelsPerMeter = header.yPelsPerMeter;
        return picture;
    }
    Bitmap picture = readRows(file, header, pixelOffset);
    picture.topDown = header.height < 0;
    picture.palette = std::move(colours);
    picture.masks = masks;
    picture.header = family == HeaderFamily::Core ? HeaderKind::Core : HeaderKind::Info;
    picture.xPelsPerMeter = header.xPelsPerMeter;
    picture.yPelsPerMeter = header.yPelsPerMeter;
    picture.importantColours = header.importantColours;
    return picture;
}

}  // namespace

Bitmap readBmp(std::span<const uint8_t> bytes)
{
    MemoryInput input(bytes);
    return readBmpFrom(input);
}

Bitmap loadBmpFile(const std::string& path)
{
    InputFile file(path);
    return readBmpFrom(file);
}

}  // namespace picture
