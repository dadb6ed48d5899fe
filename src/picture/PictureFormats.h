#pragma once
// The picture formats, one table (FormatTable.cpp): for each format the
// names it goes by, its reader, its writer (or none), its signature and its
// captions in the open and save dialogs. Which format a name or a file's
// first bytes stand for, both dialogs' filters and their entries, the
// extension Save As adds and what Save refuses are all read from it, here
// and in PictureFiles; pictrim-cut's usage tells it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Bitmap.h"

namespace picture {

struct PictureFormat {
    // As the usage names it: "BMP", "JPEG", "PNG".
    std::string_view name = {};
    // The extensions (in lower case, dot included) of the names its reader
    // takes, space-separated, as the usage lists them. Save As adds the
    // first to a name typed without one.
    std::string_view extensions = {};
    // Reads the file into a picture (in the display format, except BMP,
    // which keeps the file's own pixel format).
    Bitmap (*read)(const std::string& path) = nullptr;
    // Writes the picture to the file; none for a format the program only
    // reads, whose names Save refuses.
    void (*write)(const std::string& path, const Bitmap& picture) = nullptr;
    // True when a file's first bytes (at most sniffedBytes) are this format's.
    bool (*hasSignature)(std::span<const uint8_t> head) = nullptr;
    // Its entry in the save dialog; empty for a format without a writer.
    std::string_view saveCaption = {};
    // The open dialog gives the wallpaper formats entries of their own; every
    // other name is listed in its "other pictures" entry.
    struct OpenEntry {
        std::string_view caption = {};  // empty: no entry of its own
        std::string_view names = {};    // the extensions it lists, in its order
        // The format's further extensions, as the "other pictures" entry
        // lists them after those of the formats without an entry.
        std::string_view namesLeftToOthers = {};
    } openEntry = {};
};

// Every format, in the order the usage and the dialogs list them.
std::span<const PictureFormat> pictureFormats();
// The format of a name for which IsBitmapName holds.
const PictureFormat& bitmapFormat();
// The format of every name no format claims: the JPEG road.
const PictureFormat& jpegFormat();

// The extensions of a space-separated list, in its order.
std::vector<std::string_view> extensionsIn(std::string_view list);
// True when the name's extension (as ExtractFileExt finds it) is one the
// format goes by, in any ASCII case.
bool goesBy(const PictureFormat& format, std::string_view name);

// Bitmap for a name for which IsBitmapName holds; else the format one of
// whose extensions the name has; else JPEG.
const PictureFormat& formatOfName(std::string_view name);

// How many first bytes formatOfContent looks at.
inline constexpr size_t sniffedBytes = 16;
// The format whose signature the bytes start with; none for anything else.
const PictureFormat* formatOfContent(std::span<const uint8_t> head);
// formatOfContent of a file's first bytes; none when it cannot be read.
const PictureFormat* formatOfFileContent(const std::string& path);

// The dialogs' filters, "caption|pattern;pattern|caption|pattern...". The
// open dialog lists the wallpaper formats' own entries, then one of them
// all, then the other pictures; the save dialog lists each format with a
// writer. Each caption is put in the user's words by the given function.
using CaptionWording = std::string (*)(std::string_view caption);
std::string captionAsWritten(std::string_view caption);
std::string openDialogFilter(CaptionWording wording = captionAsWritten);
std::string saveDialogFilter(CaptionWording wording = captionAsWritten);
// The entry (1-based) each dialog starts on: the open dialog's entry of all
// wallpapers, the save dialog's bitmap entry.
int openDialogStartEntry();
int saveDialogStartEntry();
// The save dialog's entry (1-based) of a format with a writer.
std::optional<int> saveDialogEntryOf(const PictureFormat& format);

// The name Save As writes to: a name with any extension (a lone final dot
// included) stays as typed; otherwise the first extension of the chosen save
// dialog entry's format is added.
std::string completeSaveName(std::string_view name, int saveEntry);

}  // namespace picture
