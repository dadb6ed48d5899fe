/*
 * Tests the file-name helpers and the format table that decides which format a name chooses and
 * what the open and save dialogs offer. A few local helpers find a table entry by name, split the
 * dialog filter strings, upper-case extensions into patterns such as "*.PNG" and turn a format
 * into its save-dialog entry. Table-driven cases check extension extraction and replacement by the
 * last dot after the last slash, case-insensitive matching and Save As completion. The last test
 * ties the dialog filters back to the table entry by entry.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "picture/Names.h"
#include "picture/PictureFormats.h"

namespace {

using picture::PictureFormat;

// With no match the test fails and the JPEG entry is returned, so the caller still gets a valid
// reference.
const PictureFormat& formatNamed(std::string_view name)
{
    for (const PictureFormat& format : picture::pictureFormats())
        if (format.name == name)
            return format;
    ADD_FAILURE() << "no format " << name;
    return picture::jpegFormat();
}

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Each search starts one past the separator just found.
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string upperCase(std::string_view text)
{
    std::string upper(text);
    // The cast avoids passing a negative char, as bytes of UTF-8 names are, to std::toupper, whose
    // behaviour is undefined for them.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The save dialog's entry of the format.
int saveEntryOf(std::string_view name)
{
    // A format without a save entry yields 0, which no entry takes, since the dialog test counts
    // entries from 1 (caption at 2 * entry - 2).
    return picture::saveDialogEntryOf(formatNamed(name)).value_or(0);
}

TEST(Names, IsBitmapNameLooksAtTheLastThreeBytesInAnyCase)
{
    // Only the last three bytes count: "photobmp" and a bare "bmp" are bitmap names, while "mp"
    // and "" are too short to be.
    struct Case {
        const char* name;
        bool bitmap;
    } cases[] = {
        {"/home/u/sunset.bmp", true}, {"/home/u/sunset.BMP", true}, {"/home/u/sunset.Bmp", true},
        {"/home/u/photobmp", true},   {"/home/u/a.bmp.jpg", false}, {"/home/u/sunset.jpg", false},
        {"/home/u/写真.bmp", true},   {"/home/u/bmp/x.png", false}, {"bmp", true},
        {"mp", false},                {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture::IsBitmapName(c.name), c.bitmap) << c.name;
}

TEST(Names, ExtractAndChangeFileExtTakeTheDotAfterTheLastSlash)
{
    // Dots in folder names are ignored, and a name part beginning with a dot, such as ".hidden",
    // is all extension, so changing it leaves just ".bmp" after the slash.
    struct Case {
        const char* name;
        const char* ext;
        const char* changed;  // ChangeFileExt(name, ".bmp")
    } cases[] = {
        {"/tmp/photo.jpg", ".jpg", "/tmp/photo.bmp"},
        {"/tmp/photo", "", "/tmp/photo.bmp"},
        {"/tmp/photo.", ".", "/tmp/photo.bmp"},
        {"/tmp/a.b.c", ".c", "/tmp/a.b.bmp"},
        {"/tmp/my.pics/photo", "", "/tmp/my.pics/photo.bmp"},
        {"/tmp/my.pics/.hidden", ".hidden", "/tmp/my.pics/.bmp"},
        {"photo.JPEG", ".JPEG", "photo.bmp"},
        {"", "", ".bmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture::ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(picture::ChangeFileExt(c.name, ".bmp"), c.changed) << c.name;
    }
}

TEST(Names, HasFileExtComparesTheWholeExtensionInAnyCase)
{
    // The whole extension must match, so ".jpeg" is not ".jpg", and unlike IsBitmapName a name
    // without a dot has no extension at all.
    struct Case {
        const char* name;
        const char* ext;
        bool has;
    } cases[] = {
        {"/d/a.JPG", ".jpg", true},       {"/d/a.Jpeg", ".jpeg", true},     {"/d/a.jpeg", ".jpg", false},
        {"/d/a.jpg.bmp", ".jpg", false},  {"/d/photobmp", ".bmp", false},   {"/d/my.jpg/photo", ".jpg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture::HasFileExt(c.name, c.ext), c.has) << c.name << " " << c.ext;
}

TEST(Names, SaveAsAddsTheFilterExtensionOnlyToANameWithoutOne)
{
    struct Case {
        const char* typed;
        int filter;
        const char* saved;
        bool bitmap;
    };
    // The filter indices come from the save dialog rather than fixed numbers, so they follow the
    // table's order.
    const int bitmapFilterIndex = saveEntryOf("BMP");
    const int jpegFilterIndex = saveEntryOf("JPEG");
    const int pngFilterIndex = saveEntryOf("PNG");
    // A typed extension always wins, even one the filter disagrees with, an unknown long one or a
    // bare trailing dot; only a name without a dot after its last slash gets the filter's
    // extension.
    const Case cases[] = {
        {"/d/photo", bitmapFilterIndex, "/d/photo.bmp", true},
        {"/d/photo", jpegFilterIndex, "/d/photo.jpg", false},
        {"/d/photo", pngFilterIndex, "/d/photo.png", false},
        {"/d/photo.jpg", pngFilterIndex, "/d/photo.jpg", false},
        {"/d/photo.bmp", jpegFilterIndex, "/d/photo.bmp", true},
        {"/d/photo.png", bitmapFilterIndex, "/d/photo.png", false},
        {"/d/photo.abcdefghijklmnopqrstuvwxyz", bitmapFilterIndex, "/d/photo.abcdefghijklmnopqrstuvwxyz", false},
        {"/d/photo.", bitmapFilterIndex, "/d/photo.", false},
        {"/d/my.pics/photo", bitmapFilterIndex, "/d/my.pics/photo.bmp", true},
        {"/d/photobmp", jpegFilterIndex, "/d/photobmp.jpg", false},
        {"/d/photobmp", bitmapFilterIndex, "/d/photobmp.bmp", true},
        {"/d/photo.BMP", jpegFilterIndex, "/d/photo.BMP", true},
        {"/d/photo.Bmp", jpegFilterIndex, "/d/photo.Bmp", true},
    };
    for (const Case& c : cases) {
        std::string saved = picture::completeSaveName(c.typed, c.filter);
        EXPECT_EQ(saved, c.saved) << c.typed << " filter " << c.filter;
        // Checking the completed name shows, for example, that "photo.BMP" saved under the JPEG
        // filter stays a bitmap name.
        EXPECT_EQ(picture::IsBitmapName(saved), c.bitmap) << saved;
    }
}

}  // namespace

namespace {

TEST(Names, TheNameChoosesTheFormat)
{
    // Only the last extension counts; names with no extension, a dotted folder or an unknown
    // extension such as ".pcx" all fall back to JPEG.
    const std::pair<const char*, std::string_view> cases[] = {
        {"/d/a.png", "PNG"},      {"/d/a.PNG", "PNG"},     {"/d/a.WebP", "WebP"},   {"/d/a.tif", "TIFF"},
        {"/d/a.TIFF", "TIFF"},    {"/d/a.gif", "GIF"},     {"/d/a.heic", "HEIF"},   {"/d/a.HEIF", "HEIF"},
        {"/d/a.png.jpg", "JPEG"}, {"/d/a.jpg.png", "PNG"}, {"/d/png", "JPEG"},      {"/d.png/a", "JPEG"},
        {"/d/a.pngx", "JPEG"},    {"/d/a.bmp", "BMP"},     {"/d/a.png.bmp", "BMP"}, {"/d/a.pcx", "JPEG"},
        {"/d/a.jxl", "JPEG XL"},  {"/d/a.JXL", "JPEG XL"},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(picture::formatOfName(name).name, format) << name;
}

// Each extension belongs to one format, which its name opens with.
TEST(Names, EveryExtensionOfTheTableChoosesItsOwnFormat)
{
    for (const PictureFormat& format : picture::pictureFormats()) {
        ASSERT_FALSE(picture::extensionsIn(format.extensions).empty()) << format.name;
        for (std::string_view extension : picture::extensionsIn(format.extensions)) {
            const std::string name = "/d/a" + std::string(extension);
            // Comparing addresses demands the very table entry, so an extension claimed by an
            // earlier format would fail here.
            EXPECT_EQ(&picture::formatOfName(name), &format) << name;
            EXPECT_TRUE(picture::goesBy(format, name)) << name;
        }
    }
}

// The open dialog offers every name a reader takes in exactly one entry
// besides the one of all wallpapers, which joins the wallpaper formats'
// entries; the save dialog offers every format with a writer, and the name
// Save As completes from an entry is written as that entry's format.
TEST(Names, TheDialogsOfferWhatTheTableHolds)
{
    const std::vector<std::string> open = splitAt(picture::openDialogFilter(), '|');
    // The filter alternates caption and pattern list, so an odd count means the pairs are broken.
    ASSERT_EQ(open.size() % 2, 0u);
    std::multiset<std::string> offered, wallpapers, expected;
    // The test takes the dialog's start entry, counted from 1, to be the all-wallpapers entry;
    // subtracting 1 gives its pair index.
    const size_t allWallpapers = size_t(picture::openDialogStartEntry()) - 1;
    for (size_t entry = 0; entry < open.size() / 2; ++entry) {
        // A multiset keeps duplicates, so a pattern offered in two entries makes the comparison
        // below fail.
        for (const std::string& pattern : splitAt(open[2 * entry + 1], ';'))
            (entry == allWallpapers ? wallpapers : offered).insert(pattern);
    }
    for (const PictureFormat& format : picture::pictureFormats()) {
        for (std::string_view extension : picture::extensionsIn(format.extensions))
            expected.insert("*" + upperCase(extension));
        // One copy is erased per wallpaper name, so a missing name fails here and an extra or
        // doubled pattern is left over in wallpapers.
        for (std::string_view extension : picture::extensionsIn(format.openEntry.names)) {
            const auto listed = wallpapers.find("*" + upperCase(extension));
            ASSERT_NE(listed, wallpapers.end()) << "all wallpapers lacks " << extension;
            wallpapers.erase(listed);
        }
    }
    // Every extension of the table must appear exactly once among the ordinary entries, and
    // nothing else may.
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(wallpapers.empty());

    const std::vector<std::string> save = splitAt(picture::saveDialogFilter(), '|');
    for (const PictureFormat& format : picture::pictureFormats()) {
        const std::optional<int> entry = picture::saveDialogEntryOf(format);
        // Exactly the formats with a write function have a save entry.
        ASSERT_EQ(entry.has_value(), format.write != nullptr) << format.name;
        if (!entry)
            continue;
        // Entry n's caption sits at index 2n - 2 and its pattern at 2n - 1: entry 1 uses indices 0
        // and 1.
        ASSERT_LE(size_t(2 * *entry), save.size());
        EXPECT_EQ(save[size_t(2 * *entry - 2)], format.saveCaption);
        const std::string completed = picture::completeSaveName("/d/photo", *entry);
        // The pattern must be "*" plus the extension Save As appends to a bare name, so completing
        // "/d/photo" into "/d/photo.jpg" requires the pattern "*.jpg".
        EXPECT_EQ(save[size_t(2 * *entry - 1)], "*" + picture::ExtractFileExt(completed));
        // The completed name must read back as the same format, so a file saved from an entry
        // reopens in the format it was written in.
        EXPECT_EQ(&picture::formatOfName(completed), &format) << completed;
    }
}

}  // namespace
