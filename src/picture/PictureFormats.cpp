#include "PictureFormats.h"

#include "Names.h"

namespace picture {

namespace {

struct NamedFormat {
    std::string_view extension;
    PictureFormat format;
};

constexpr NamedFormat readByExtension[] = {
    {".png", PictureFormat::Png},   {".webp", PictureFormat::Webp}, {".tif", PictureFormat::Tiff},
    {".tiff", PictureFormat::Tiff}, {".gif", PictureFormat::Gif},   {".heic", PictureFormat::Heif},
    {".heif", PictureFormat::Heif}, {".avif", PictureFormat::Heif}, {".jxl", PictureFormat::Jxl},
};

}  // namespace

PictureFormat formatOfName(std::string_view name)
{
    if (IsBitmapName(name))
        return PictureFormat::Bmp;
    for (const NamedFormat& entry : readByExtension) {
        if (HasFileExt(name, entry.extension))
            return entry.format;
    }
    return PictureFormat::Jpeg;
}

}  // namespace picture
