#include "JpegDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ColourProfile.h"
#include "DecodedPicture.h"
#include "Error.h"
#include "ExifOrientation.h"
#include "InputFile.h"
#include "JpegErrorTrap.h"
#include "Orientation.h"
#include "RowFollower.h"

#include <jerror.h>

namespace picture {

namespace {

constexpr int ditheredGrayLevels = 236;
constexpr JDIMENSION rowsPerCall = 16;

// Each scan of a multi-scan file passes over the whole picture again; a file
// with absurdly many scans would keep the program busy for minutes.
constexpr int maxScans = 500;
// A multi-scan file keeps all its DCT coefficients in memory while it is
// read. libjpeg may use no more than the largest picture the program makes.
constexpr long maxLibjpegMemory = long(maxPixelBytes);

// Everything libjpeg and the trapped steps share: a plain struct, so that
// no destructor lives where libjpeg may jump out.
struct Decompressor {
    jpeg_decompress_struct info;
    jpeg::ErrorTrap trap;
    jpeg_progress_mgr progress;
    const uint8_t* data;  // the bytes of a file held in memory
    size_t size;
    struct FileSource* file;  // else the file read as it goes
    bool asOffered;     // read as Paste takes another program's JPEG
    uint8_t* topRow;    // row 0 of the picture being filled
    ptrdiff_t rowStep;  // from one row to the next one down
    // The gray levels of a quantised decode, kept here because
    // jpeg_finish_decompress frees libjpeg's own colour map.
    int levelCount;
    uint8_t levels[256];
    // The embedded ICC profile, from libjpeg's malloc, freed by the caller.
    JOCTET* profile;
    unsigned int profileSize;
    // Four-component files: the CMYK rows libjpeg fills, and their conversion
    // through the profile (none for offered inks).
    uint8_t* cmykRows;
    const CmykConverter* cmyk;
    // Converts the rows to sRGB close behind the decode, when the profile asks for it.
    RowFollower* follower;
    // A preview: the screen's longer side it is made for, then the
    // reduction chosen (1 for the whole picture), and the whole picture's
    // size upright.
    int32_t previewScreenSide;
    unsigned int reduction;
    JDIMENSION uprightWidth;
    JDIMENSION uprightHeight;
};

Decompressor& decompressorOf(void* context)
{
    return *static_cast<Decompressor*>(context);
}

// libjpeg has no message of its own for too many scans; "Requested features
// are incompatible" comes nearest.
void refuseEndlessScans(j_common_ptr object)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(object);
    if (info->input_scan_number > maxScans)
        ERREXIT(info, JERR_NOTIMPL);
}

void create(void* context)
{
    Decompressor& d = decompressorOf(context);
    jpeg_create_decompress(&d.info);
    d.info.mem->max_memory_to_use = maxLibjpegMemory;
    d.progress.progress_monitor = refuseEndlessScans;
    d.info.progress = &d.progress;
}

// The data source of a file read as it goes, a buffer at a time. Like
// libjpeg's memory source, it ends data that stops early with a warning and a
// made-up end-of-picture marker, so a truncated file decodes.
struct FileSource {
    jpeg_source_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the source
    InputFile* file;
    uint64_t sinceMarkerByte;  // bytes handed over since the last 0xFF
    JOCTET buffer[64 * 1024];
};

void startSource(j_decompress_ptr) {}

// libjpeg reads markers and their segments while it reads the headers and
// once the last row of a scan is in; otherwise it reads a scan's data.
bool betweenMarkers(const jpeg_decompress_struct& info)
{
    return info.total_iMCU_rows == 0 || info.input_iMCU_row >= info.total_iMCU_rows;
}

// A marker segment's length counts at most 65535 bytes and the next marker
// starts with 0xFF, so between markers no more than 65536 bytes go by without
// one. A longer stretch there is no JPEG data (a file cut short and followed
// by a hole, or rubbish after the picture), which libjpeg would pass over a
// byte at a time to the end of the file: the data ends where it starts.
constexpr uint64_t longestMarkerSegment = 65536;

bool dataCanContinue(const jpeg_decompress_struct& info, FileSource& source, size_t got)
{
    const std::span<const JOCTET> bytes(source.buffer, got);
    const auto last = std::find(bytes.rbegin(), bytes.rend(), 0xFF);
    if (last != bytes.rend()) {
        source.sinceMarkerByte = uint64_t(last - bytes.rbegin());
        return true;
    }
    source.sinceMarkerByte += got;
    return !betweenMarkers(info) || source.sinceMarkerByte <= longestMarkerSegment;
}

boolean fillFromFile(j_decompress_ptr info)
{
    static const JOCTET endOfPicture[] = {0xFF, JPEG_EOI};
    auto* source = reinterpret_cast<FileSource*>(info->src);
    std::optional<size_t> got = source->file->read(source->buffer);
    if (!got)
        ERREXIT(info, JERR_FILE_READ);
    if (*got == 0 || !dataCanContinue(*info, *source, *got)) {
        WARNMS(info, JWRN_JPEG_EOF);
        source->manager.next_input_byte = endOfPicture;
        source->manager.bytes_in_buffer = 2;
        return TRUE;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = *got;
    return TRUE;
}

void skipInFile(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& manager = *info->src;
    while (count > long(manager.bytes_in_buffer)) {
        count -= long(manager.bytes_in_buffer);
        manager.bytes_in_buffer = 0;
        manager.fill_input_buffer(info);
    }
    if (count > 0) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= size_t(count);
    }
}

void endSource(j_decompress_ptr) {}

void attachFileSource(Decompressor& d)
{
    FileSource& source = *d.file;
    source.manager.init_source = startSource;
    source.manager.fill_input_buffer = fillFromFile;
    source.manager.skip_input_data = skipInFile;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = endSource;
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    d.info.src = &source.manager;
}

// An empty file is refused here, with libjpeg's JERR_INPUT_EMPTY.
void attachSource(void* context)
{
    Decompressor& d = decompressorOf(context);
    if (!d.file) {
        jpeg_mem_src(&d.info, d.data, static_cast<unsigned long>(d.size));
        return;
    }
    if (d.file->file->size() == 0)
        ERREXIT(&d.info, JERR_INPUT_EMPTY);
    attachFileSource(d);
}

// The APP1 blocks are kept for the EXIF orientation, the APP2 blocks for
// the colour profile.
void readHeader(void* context)
{
    Decompressor& d = decompressorOf(context);
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);
    // A profile whose pieces do not fit together is no profile.
    if (!jpeg_read_icc_profile(&d.info, &d.profile, &d.profileSize))
        d.profileSize = 0;
}

class ProfileMemory {
public:
    explicit ProfileMemory(Decompressor& d) : d_(d) {}
    ~ProfileMemory() { std::free(d_.profile); }
    ProfileMemory(const ProfileMemory&) = delete;
    ProfileMemory& operator=(const ProfileMemory&) = delete;
    std::span<const uint8_t> bytes() const { return {d_.profile, d_.profile ? d_.profileSize : 0}; }

private:
    Decompressor& d_;
};

bool isFourComponent(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

int orientationOf(const jpeg_decompress_struct& info)
{
    constexpr uint8_t exifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= sizeof exifHeader &&
            std::equal(std::begin(exifHeader), std::end(exifHeader), marker->data))
            return exifOrientation(std::span(marker->data, marker->data_length));
    }
    return 1;
}

bool isGrayscale(const jpeg_decompress_struct& info)
{
    return info.out_color_space == JCS_GRAYSCALE;
}

bool isInks(const jpeg_decompress_struct& info)
{
    return info.out_color_space == JCS_CMYK;
}

// Gray files are quantised in one pass (kept in their 256 levels when
// offered); CMYK and YCCK files are asked for as CMYK, which the program
// turns into BGR; everything else is asked for as BGR.
void chooseColours(Decompressor& d)
{
    jpeg_decompress_struct& info = d.info;
    if (d.asOffered && (isGrayscale(info) || isInks(info)))
        return;  // gray levels and inks as libjpeg gives them
    if (isGrayscale(info)) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = ditheredGrayLevels;
        info.two_pass_quantize = FALSE;
        info.dither_mode = JDITHER_FS;
        return;
    }
    info.out_color_space = isFourComponent(info) ? JCS_CMYK : JCS_EXT_BGR;
}

// Full size, islow DCT, fancy upsampling and block smoothing. A progressive
// file is decoded once after all its scans are read: the picture equals its
// final pass.
void chooseOutput(void* context)
{
    Decompressor& d = decompressorOf(context);
    jpeg_decompress_struct& info = d.info;
    info.scale_num = 1;
    info.scale_denom = d.reduction;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.buffered_image = FALSE;
    chooseColours(d);
    jpeg_calc_output_dimensions(&info);
}

void keepGrayLevels(Decompressor& d)
{
    if (!d.info.quantize_colors)
        return;
    d.levelCount = std::min(d.info.actual_number_of_colors, 256);
    std::copy_n(d.info.colormap[0], d.levelCount, d.levels);
}

// An offered CMYK file holds its inks inverted, as Adobe's programs write
// them (and as Paste has always read them): each colour is its value scaled
// by the black one.
void inksToBgr(const JSAMPLE* inks, uint8_t* bgr, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, inks += 4, bgr += 3) {
        const unsigned black = inks[3];
        bgr[0] = uint8_t(inks[2] * black / 255);
        bgr[1] = uint8_t(inks[1] * black / 255);
        bgr[2] = uint8_t(inks[0] * black / 255);
    }
}

// CMYK rows into the picture's BGR: through the file's profile, or as Paste
// has always taken offered inks.
void inksToPicture(const Decompressor& d, const JSAMPLE* inks, uint8_t* bgr)
{
    if (d.cmyk)
        d.cmyk->convert(inks, bgr, int32_t(d.info.output_width));
    else
        inksToBgr(inks, bgr, d.info.output_width);
}

void decodeRows(void* context)
{
    Decompressor& d = decompressorOf(context);
    jpeg_start_decompress(&d.info);
    keepGrayLevels(d);
    JSAMPROW rows[rowsPerCall];
    while (d.info.output_scanline < d.info.output_height) {
        JDIMENSION first = d.info.output_scanline;
        JDIMENSION count = std::min(rowsPerCall, d.info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = d.cmykRows ? d.cmykRows + size_t(i) * d.info.output_width * 4
                             : d.topRow + ptrdiff_t(first + i) * d.rowStep;
        const JDIMENSION got = jpeg_read_scanlines(&d.info, rows, count);
        if (got == 0)
            break;  // cannot happen with these sources; jpeg_finish_decompress then fails
        for (JDIMENSION i = 0; d.cmykRows && i < got; ++i)
            inksToPicture(d, rows[i], d.topRow + ptrdiff_t(first + i) * d.rowStep);
        if (d.follower)
            d.follower->rowsReady(int32_t(first + got));
    }
    jpeg_finish_decompress(&d.info);
}

// The Bitmap constructor refuses a picture beyond the bounds before allocating.
Bitmap allocatePicture(const jpeg_decompress_struct& info)
{
    const int components = std::min(info.output_components, 3);
    return Bitmap(int32_t(info.output_width), int32_t(info.output_height), uint16_t(8 * components));
}

std::vector<PaletteEntry> grayPalette(const Decompressor& d)
{
    std::vector<PaletteEntry> palette;
    for (int i = 0; i < d.levelCount; ++i)
        palette.push_back({d.levels[i], d.levels[i], d.levels[i], 0});
    return palette;
}

Bitmap decode(Decompressor& d)
{
    d.info.err = jpeg::installErrorTrap(d.trap);
    jpeg::DestroyOnExit destroy(reinterpret_cast<j_common_ptr>(&d.info));
    jpeg::runOrThrow(d.trap, create, &d, ErrorKind::Jpeg);
    jpeg::runOrThrow(d.trap, attachSource, &d, ErrorKind::Jpeg);
    ProfileMemory profile(d);
    jpeg::runOrThrow(d.trap, readHeader, &d, ErrorKind::JpegHeader);
    // Read now: libjpeg frees the saved blocks when the decode finishes.
    const int orientation = orientationOf(d.info);
    const bool sidesSwap = orientation >= 5 && orientation <= 8;
    d.uprightWidth = sidesSwap ? d.info.image_height : d.info.image_width;
    d.uprightHeight = sidesSwap ? d.info.image_width : d.info.image_height;
    d.reduction = d.previewScreenSide == 0 ? 1 : unsigned(previewReduction(d.info.image_width, d.info.image_height,
                                                                           d.previewScreenSide));
    if (d.reduction == 0)
        return Bitmap();
    jpeg::runOrThrow(d.trap, chooseOutput, &d, ErrorKind::Jpeg);
    Bitmap picture = allocatePicture(d.info);
    d.topRow = picture.row(0);
    d.rowStep = picture.topDown ? ptrdiff_t(picture.stride()) : -ptrdiff_t(picture.stride());
    std::optional<CmykConverter> cmyk;
    std::vector<uint8_t> cmykRows;
    if (isInks(d.info)) {
        cmykRows.resize(size_t(d.info.output_width) * 4 * rowsPerCall);
        d.cmykRows = cmykRows.data();
        if (!d.asOffered) {
            // Adobe's files, the only ones with that marker, store ink inverted.
            cmyk.emplace(profile.bytes(), bool(d.info.saw_Adobe_marker));
            d.cmyk = &*cmyk;
        }
    }
    const std::unique_ptr<RowsToSrgb> toSrgb =
        d.asOffered || isInks(d.info) || isGrayscale(d.info) ? nullptr : RowsToSrgb::forProfile(profile.bytes());
    std::optional<RowFollower> follower;
    if (toSrgb) {
        follower.emplace([&](int32_t begin, int32_t end) { toSrgb->convert(picture, begin, end); });
        d.follower = &*follower;
    }
    jpeg::runOrThrow(d.trap, decodeRows, &d, ErrorKind::Jpeg);
    if (follower)
        follower->finish();
    if (isGrayscale(d.info))
        picture.palette = d.info.quantize_colors ? grayPalette(d) : grayLevels();
    if (d.asOffered)
        return picture;
    if (isGrayscale(d.info))
        convertProfileToSrgb(picture, profile.bytes());
    return shownUpright(std::move(picture), orientation);
}

Bitmap decodeFile(const std::string& path, Decompressor& d)
{
    InputFile file(path);
    auto source = std::make_unique<FileSource>();
    source->file = &file;
    d.file = source.get();
    return decode(d);
}

}  // namespace

Bitmap decodeJpeg(std::span<const uint8_t> bytes)
{
    Decompressor d{};
    d.data = bytes.data();
    d.size = bytes.size();
    return decode(d);
}

Bitmap decodeJpegAsOffered(std::span<const uint8_t> bytes)
{
    Decompressor d{};
    d.data = bytes.data();
    d.size = bytes.size();
    d.asOffered = true;
    return decode(d);
}

Bitmap loadJpegFile(const std::string& path)
{
    Decompressor d{};
    return decodeFile(path, d);
}

std::optional<PicturePreview> loadJpegPreview(const std::string& path, int32_t screenLongSide)
{
    Decompressor d{};
    d.previewScreenSide = screenLongSide;
    Bitmap picture = decodeFile(path, d);
    if (d.reduction == 0)
        return std::nullopt;
    return PicturePreview{std::move(picture), int32_t(d.uprightWidth), int32_t(d.uprightHeight)};
}

}  // namespace picture
