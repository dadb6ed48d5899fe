/*
 * Reads the orientation tag from a JPEG's EXIF block with libexif. A scoped holder owns the parsed
 * data and releases it on every return, and any missing, malformed or out-of-range value yields 1.
 */
#include "ExifOrientation.h"

#include <libexif/exif-data.h>

namespace picture {

namespace {

class ExifBlock {
public:
    ExifBlock() : data_(exif_data_new()) {}
    ~ExifBlock()
    {
        if (data_)
            exif_data_unref(data_);
    }
    ExifBlock(const ExifBlock&) = delete;
    ExifBlock& operator=(const ExifBlock&) = delete;
    ExifData* get() const { return data_; }

private:
    ExifData* data_;
};

}  // namespace

int exifOrientation(std::span<const uint8_t> app1)
{
    ExifBlock block;
    // A failed allocation, or a block longer than 0xFFFF bytes, gives the default orientation 1
    // without parsing.
    if (!block.get() || app1.size() > 0xFFFF)
        return 1;
    // Only the tag is wanted: no maker notes, no repairs of other entries.
    exif_data_unset_option(block.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_unset_option(block.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_load_data(block.get(), app1.data(), unsigned(app1.size()));
    ExifEntry* entry = exif_content_get_entry(block.get()->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data || entry->size < 2)
        return 1;
    // The two bytes are read in the byte order the block's TIFF header states, little- or
    // big-endian.
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(block.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

}  // namespace picture
