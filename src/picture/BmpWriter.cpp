#include "BmpWriter.h"

#include <sys/mman.h>

#include <algorithm>

#include "BmpFormat.h"
#include "Error.h"
#include "FileIo.h"

namespace picture {

namespace {

using namespace bmp;

void adviseHugePages(uint8_t* data, size_t size)
{
    constexpr uintptr_t page = 4096;
    uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
    if (end > begin + (2u << 20))
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

class LittleEndianBytes {
public:
    explicit LittleEndianBytes(size_t capacity)
    {
        bytes_.reserve(capacity);
        adviseHugePages(bytes_.data(), capacity);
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
    void append(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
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

size_t colourTableEntries(const Bitmap& picture)
{
    if (picture.bitsPerPixel() > 8)
        return writesCoreHeader(picture) ? 0 : std::min(picture.palette.size(), maxPaletteEntries);
    size_t fullTable = size_t(1) << picture.bitsPerPixel();
    if (writesCoreHeader(picture) || picture.palette.empty())
        return fullTable;
    return std::min(picture.palette.size(), fullTable);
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

}  // namespace

std::vector<uint8_t> encodeBmp(const Bitmap& picture)
{
    if (picture.empty())
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    FileLayout layout{writesCoreHeader(picture), colourTableEntries(picture)};
    LittleEndianBytes out(layout.pixelOffset(picture) + picture.pixelBytes());
    writeFileHeader(out, picture, layout);
    if (layout.core)
        writeCoreHeader(out, picture);
    else
        writeInfoHeader(out, picture, layout);
    writeColourTable(out, picture, layout);
    out.append(picture.storedRows(), picture.pixelBytes());
    return out.take();
}

void saveBmpFile(const std::string& path, const Bitmap& picture)
{
    writeFileReplacing(path, encodeBmp(picture));
}

}  // namespace picture
