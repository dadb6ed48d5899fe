#include "BmpWriter.h"

#include <algorithm>
#include <span>

#include "BmpFormat.h"
#include "Error.h"
#include "FileIo.h"
#include "PixelLayout.h"
#include "PixelSpans.h"

namespace picture {

namespace {

using namespace bmp;

class LittleEndianBytes {
public:
    explicit LittleEndianBytes(size_t capacity)
    {
        bytes_.reserve(capacity);
    }
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u16(uint16_t value)
    {
        u8(uint8_t(value));
        u8(uint8_t(value >> 8));
    }
    void u32(uint32_t value)
    {
        u16(uint16_t(value));
        u16(uint16_t(value >> 16));
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

bool writesMasks(const Bitmap& picture)
{
    return picture.masks && (picture.bitsPerPixel() == 16 || picture.bitsPerPixel() == 32);
}

bool writesCoreHeader(const Bitmap& picture)
{
    return picture.header == HeaderKind::Core && !writesMasks(picture) && !picture.topDown;
}

// How many colour-table entries the pixels of a 1-, 4- or 8-bit picture
// reach: its highest index plus one.
size_t entriesThePixelsUse(const Bitmap& picture)
{
    const uint16_t bits = picture.bitsPerPixel();
    const uint32_t highestPossible = (1u << bits) - 1;
    uint32_t highest = 0;
    for (int32_t y = 0; y < picture.height() && highest < highestPossible; ++y) {
        const uint8_t* row = picture.row(y);
        if (bits == 8)
            highest = std::max<uint32_t>(highest, *std::max_element(row, row + picture.width()));
        else
            for (int32_t x = 0; x < picture.width(); ++x)
                highest = std::max(highest, packedPixel(row, x, bits));
    }
    return size_t(highest) + 1;
}

// A table shorter than the pixels need (a damaged file's) is lengthened to
// cover every index they use, so other readers take the file; the added
// entries are black, as the picture shows them.
size_t colourTableEntries(const Bitmap& picture)
{
    if (picture.bitsPerPixel() > 8)
        return writesCoreHeader(picture) ? 0 : std::min(picture.palette.size(), maxPaletteEntries);
    size_t fullTable = size_t(1) << picture.bitsPerPixel();
    if (writesCoreHeader(picture) || picture.palette.empty())
        return fullTable;
    if (picture.palette.size() >= fullTable)
        return fullTable;
    return std::max(picture.palette.size(), entriesThePixelsUse(picture));
}

// The layout of one file: everything before the pixels and where they start.
struct FileLayout {
    bool core = false;
    size_t tableEntries = 0;

    size_t entrySize() const { return core ? coreEntrySize : infoEntrySize; }
    size_t pixelOffset(const Bitmap& picture) const
    {
        size_t header = core ? coreHeaderSize : infoHeaderSize + (writesMasks(picture) ? threeMasksSize : 0);
        return fileHeaderSize + header + tableEntries * entrySize();
    }
};

void writeFileHeader(LittleEndianBytes& out, const Bitmap& picture, const FileLayout& layout)
{
    size_t pixelOffset = layout.pixelOffset(picture);
    out.u8('B');
    out.u8('M');
    out.u32(uint32_t(pixelOffset + picture.pixelBytes()));
    out.u16(0);
    out.u16(0);
    out.u32(uint32_t(pixelOffset));
}

void writeCoreHeader(LittleEndianBytes& out, const Bitmap& picture)
{
    out.u32(coreHeaderSize);
    out.u16(uint16_t(picture.width()));
    out.u16(uint16_t(picture.height()));
    out.u16(1);
    out.u16(picture.bitsPerPixel());
}

void writeInfoHeader(LittleEndianBytes& out, const Bitmap& picture, const FileLayout& layout)
{
    out.u32(infoHeaderSize);
    out.u32(uint32_t(picture.width()));
    out.u32(uint32_t(picture.topDown ? -picture.height() : picture.height()));
    out.u16(1);
    out.u16(picture.bitsPerPixel());
    out.u32(writesMasks(picture) ? bitFields : uncompressed);
    out.u32(uint32_t(picture.pixelBytes()));
    out.u32(uint32_t(picture.xPelsPerMeter));
    out.u32(uint32_t(picture.yPelsPerMeter));
    out.u32(uint32_t(layout.tableEntries));
    out.u32(picture.importantColours);
    if (writesMasks(picture)) {
        out.u32(picture.masks->red);
        out.u32(picture.masks->green);
        out.u32(picture.masks->blue);
    }
}

// Entries the picture lacks are written black.
void writeColourTable(LittleEndianBytes& out, const Bitmap& picture, const FileLayout& layout)
{
    for (size_t i = 0; i < layout.tableEntries; ++i) {
        PaletteEntry entry = i < picture.palette.size() ? picture.palette[i] : PaletteEntry{};
        out.u8(entry.blue);
        out.u8(entry.green);
        out.u8(entry.red);
        if (!layout.core)
            out.u8(0);
    }
}

// Everything before the pixels, with room reserved for `roomAfter` more
// bytes; the rows follow as the picture stores them.
std::vector<uint8_t> bmpHeaders(const Bitmap& picture, size_t roomAfter)
{
    if (picture.empty())
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    FileLayout layout{writesCoreHeader(picture), colourTableEntries(picture)};
    LittleEndianBytes out(layout.pixelOffset(picture) + roomAfter);
    writeFileHeader(out, picture, layout);
    if (layout.core)
        writeCoreHeader(out, picture);
    else
        writeInfoHeader(out, picture, layout);
    writeColourTable(out, picture, layout);
    return out.take();
}

std::span<const uint8_t> rowsOf(const Bitmap& picture)
{
    return {picture.storedRows(), picture.pixelBytes()};
}

}  // namespace

std::vector<uint8_t> encodeBmp(const Bitmap& picture)
{
    std::vector<uint8_t> file = bmpHeaders(picture, picture.pixelBytes());
    std::span<const uint8_t> rows = rowsOf(picture);
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

// The rows go to the file straight from the picture: a large picture is
// not copied into a file image first.
void saveBmpFile(const std::string& path, const Bitmap& picture)
{
    const std::vector<uint8_t> headers = bmpHeaders(picture, 0);
    const std::span<const uint8_t> pieces[] = {headers, rowsOf(picture)};
    writeFileReplacing(path, pieces);
}

}  // namespace picture
