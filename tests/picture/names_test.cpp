#include <gtest/gtest.h>

#include <string>

#include "picture/Names.h"
#include "picture/PictureFormats.h"

using picture::bitmapFilterIndex;
using picture::jpegFilterIndex;
using picture::pngFilterIndex;

namespace {

TEST(Names, IsBitmapNameLooksAtTheLastThreeBytesInAnyCase)
{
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
    } cases[] = {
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
        EXPECT_EQ(picture::IsBitmapName(saved), c.bitmap) << saved;
    }
}

}  // namespace

namespace {

TEST(Names, TheNameChoosesTheFormat)
{
    using picture::PictureFormat;
    const std::pair<const char*, PictureFormat> cases[] = {
        {"/d/a.png", PictureFormat::Png},       {"/d/a.PNG", PictureFormat::Png},
        {"/d/a.WebP", PictureFormat::Webp},     {"/d/a.tif", PictureFormat::Tiff},
        {"/d/a.TIFF", PictureFormat::Tiff},     {"/d/a.gif", PictureFormat::Gif},
        {"/d/a.heic", PictureFormat::Heif},     {"/d/a.HEIF", PictureFormat::Heif},
        {"/d/a.png.jpg", PictureFormat::Jpeg},  {"/d/a.jpg.png", PictureFormat::Png},
        {"/d/png", PictureFormat::Jpeg},        {"/d.png/a", PictureFormat::Jpeg},
        {"/d/a.pngx", PictureFormat::Jpeg},     {"/d/a.bmp", PictureFormat::Bmp},
        {"/d/a.png.bmp", PictureFormat::Bmp},   {"/d/a.pcx", PictureFormat::Jpeg},
        {"/d/a.jxl", PictureFormat::Jxl},       {"/d/a.JXL", PictureFormat::Jxl},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(picture::formatOfName(name), format) << name;
}

}  // namespace
