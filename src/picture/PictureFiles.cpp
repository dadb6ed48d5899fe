#include "PictureFiles.h"

#include "BmpReader.h"
#include "BmpWriter.h"
#include "DisplayFormat.h"
#include "Error.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "Names.h"

namespace picture {

namespace {

[[noreturn]] void refuseExtension(const std::string& path)
{
    std::string ext = ExtractFileExt(path);
    throw Error(ErrorKind::UnknownExtension, messages::unknownExtension(ext.empty() ? ext : ext.substr(1)));
}

bool inDisplayFormat(const Bitmap& picture)
{
    return picture.bitsPerPixel() == 24 && picture.palette.empty() && !picture.masks;
}

}  // namespace

Bitmap openPictureFile(const std::string& path)
{
    if (IsBitmapName(path)) {
        if (!HasFileExt(path, ".bmp"))
            refuseExtension(path);
        return loadBmpFile(path);
    }
    if (!HasFileExt(path, ".jpg") && !HasFileExt(path, ".jpeg"))
        refuseExtension(path);
    Bitmap decoded = loadJpegFile(path);
    return inDisplayFormat(decoded) ? std::move(decoded) : toDisplayFormat(decoded);
}

void savePictureFile(const std::string& path, const Bitmap& picture)
{
    if (picture.empty())
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    if (IsBitmapName(path))
        saveBmpFile(path, picture);
    else
        saveJpegFile(path, picture);
}

}  // namespace picture
