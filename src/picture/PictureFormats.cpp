/*
 * Derives name lookup, content sniffing and both dialogs' filter strings from the single
 * pictureFormats() table. The open filter lists formats with their own caption, then one entry
 * combining their patterns, then the "other pictures" entry. saveDialogFormats keeps formats with
 * both a writer and a save caption. Its order fixes every save entry number, so saveDialogEntryOf,
 * saveDialogStartEntry and completeSaveName agree with saveDialogFilter. Formats are tried in
 * table order, so the first one that claims an extension or a signature wins.
 */
#include "PictureFormats.h"

#include <algorithm>
#include <array>

#include "Error.h"
#include "InputFile.h"
#include "Names.h"

namespace picture {

namespace {

// The open dialog's own captions, beside those of the formats.
constexpr std::string_view allWallpapersCaption = "すべての壁紙(*.bmp,*.jpeg.*.jpg)";
constexpr std::string_view otherPicturesCaption = "その他の画像";

// The dialogs list "*.ext", the open dialog's patterns in upper case.
std::string patternOf(std::string_view extension, bool upperCase)
{
    // Example: ".jpg" gives "*.jpg", or "*.JPG" in upper case; only ASCII letters change.
    std::string pattern = "*" + std::string(extension);
    if (upperCase) {
        for (char& c : pattern)
            c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return pattern;
}

std::string patternsOf(const std::vector<std::string_view>& extensions, bool upperCase)
{
    std::string patterns;
    for (std::string_view extension : extensions) {
        // Patterns are joined with ';', with no separator after the last.
        if (!patterns.empty())
            patterns += ';';
        patterns += patternOf(extension, upperCase);
    }
    return patterns;
}

bool hasOwnOpenEntry(const PictureFormat& format)
{
    return !format.openEntry.caption.empty();
}

bool hasSaveEntry(const PictureFormat& format)
{
    return format.write && !format.saveCaption.empty();
}

// The "other pictures" entry's names: those of the formats without an entry
// of their own, then those the wallpaper formats' entries leave out.
std::vector<std::string_view> otherPictureNames()
{
    std::vector<std::string_view> names;
    for (const PictureFormat& format : pictureFormats()) {
        // Formats with their own open entry add nothing here. Their leftover extensions come in
        // the second loop, after all of these.
        if (!hasOwnOpenEntry(format))
            for (std::string_view name : extensionsIn(format.extensions))
                names.push_back(name);
    }
    for (const PictureFormat& format : pictureFormats()) {
        for (std::string_view name : extensionsIn(format.openEntry.namesLeftToOthers))
            names.push_back(name);
    }
    return names;
}

// The formats the save dialog lists, in its order.
std::vector<const PictureFormat*> saveDialogFormats()
{
    std::vector<const PictureFormat*> listed;
    for (const PictureFormat& format : pictureFormats()) {
        if (hasSaveEntry(format))
            listed.push_back(&format);
    }
    return listed;
}

}  // namespace

std::vector<std::string_view> extensionsIn(std::string_view list)
{
    std::vector<std::string_view> extensions;
    while (!list.empty()) {
        // find gives npos for the last item, and min turns that into the list's end.
        const size_t end = std::min(list.find(' '), list.size());
        // Leading or repeated spaces make empty items, which are skipped: " .jpg  .jpeg" gives two
        // extensions.
        if (end > 0)
            extensions.push_back(list.substr(0, end));
        // After the last item end + 1 would pass the end, so min removes exactly what is left.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return extensions;
}

bool goesBy(const PictureFormat& format, std::string_view name)
{
    const std::string extension = ExtractFileExt(name);
    for (std::string_view own : extensionsIn(format.extensions)) {
        if (equalsIgnoringAsciiCase(extension, own))
            return true;
    }
    return false;
}

const PictureFormat& formatOfName(std::string_view name)
{
    // The bitmap test looks at the name's last three bytes, not its extension, and comes before
    // the table, so it overrides every table entry.
    if (IsBitmapName(name))
        return bitmapFormat();
    for (const PictureFormat& format : pictureFormats()) {
        if (goesBy(format, name))
            return format;
    }
    // Names no format claims, including names without an extension, fall to JPEG.
    return jpegFormat();
}

const PictureFormat* formatOfContent(std::span<const uint8_t> head)
{
    for (const PictureFormat& format : pictureFormats()) {
        if (format.hasSignature(head))
            return &format;
    }
    return nullptr;
}

const PictureFormat* formatOfFileContent(const std::string& path)
{
    try {
        InputFile file(path);
        // Zero-filled, and only the count actually read is passed on, so a file shorter than
        // sniffedBytes is matched only on its own bytes.
        std::array<uint8_t, sniffedBytes> head{};
        const std::optional<size_t> got = file.read(head);
        return got ? formatOfContent(std::span(head.data(), *got)) : nullptr;
    } catch (const Error&) {
        return nullptr;
    }
}

std::string captionAsWritten(std::string_view caption)
{
    return std::string(caption);
}

std::string openDialogFilter(CaptionWording wording)
{
    std::string filter;
    std::string allWallpapers;
    for (const PictureFormat& format : pictureFormats()) {
        if (!hasOwnOpenEntry(format))
            continue;
        const std::string patterns = patternsOf(extensionsIn(format.openEntry.names), true);
        filter += wording(format.openEntry.caption) + '|' + patterns + '|';
        allWallpapers += (allWallpapers.empty() ? "" : ";") + patterns;
    }
    filter += wording(allWallpapersCaption) + '|' + allWallpapers + '|';
    const std::vector<std::string_view> others = otherPictureNames();
    // The caption shows lower-case patterns in parentheses, and the filter part uses upper-case
    // ones. The filter ends without a trailing '|'.
    filter += wording(otherPicturesCaption) + '(' + patternsOf(others, false) + ")|" + patternsOf(others, true);
    return filter;
}

std::string saveDialogFilter(CaptionWording wording)
{
    std::string filter;
    for (const PictureFormat* format : saveDialogFormats()) {
        if (!filter.empty())
            filter += '|';
        // Each save entry shows only its format's first extension, which front() needs to exist.
        filter += wording(format->saveCaption) + '|' + patternOf(extensionsIn(format->extensions).front(), false);
    }
    return filter;
}

int openDialogStartEntry()
{
    int ownEntries = 0;
    for (const PictureFormat& format : pictureFormats())
        ownEntries += hasOwnOpenEntry(format) ? 1 : 0;
    // The all-wallpapers entry comes right after the formats' own entries: with two own entries it
    // is entry 3.
    return ownEntries + 1;
}

int saveDialogStartEntry()
{
    // The bitmap format must have a writer and a save caption for this dereference to hold a
    // value.
    return *saveDialogEntryOf(bitmapFormat());
}

std::optional<int> saveDialogEntryOf(const PictureFormat& format)
{
    const std::vector<const PictureFormat*> listed = saveDialogFormats();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (listed[i] == &format)
            return int(i) + 1;
    }
    return std::nullopt;
}

std::string completeSaveName(std::string_view name, int saveEntry)
{
    const std::vector<const PictureFormat*> listed = saveDialogFormats();
    // A name with any extension, even a lone final dot, stays as typed, as does any entry outside
    // 1 to the number of listed formats. Example: "scan" with entry 1 gets the first listed
    // format's first extension.
    if (!ExtractFileExt(name).empty() || saveEntry < 1 || size_t(saveEntry) > listed.size())
        return std::string(name);
    return ChangeFileExt(name, extensionsIn(listed[size_t(saveEntry) - 1]->extensions).front());
}

}  // namespace picture
