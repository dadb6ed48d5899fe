#include "PictureFiles.h"

#include "BmpReader.h"
#include "BmpWriter.h"
#include "DisplayFormat.h"
#include "Error.h"
#include "GifReader.h"
#include "HeifReader.h"
#include "InputFile.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "Names.h"
#include "PictureFormats.h"
#include "PngReader.h"
#include "PngWriter.h"
#include "ReaderInput.h"
#include "TiffReader.h"
#include "WebpReader.h"

namespace picture {

namespace {

[[noreturn]] void refuseExtension(const std::string& path)
{
    std::string ext = ExtractFileExt(path);
    throw Error(ErrorKind::UnknownExtension, messages::unknownExtension(ext.empty() ? ext : ext.substr(1)));
}

// The file handed to a reader that takes from it what the picture needs.
Bitmap readAsItGoes(const std::string& path, Bitmap (*decode)(ReaderInput&))
{
    InputFile file(path);
    ReaderInput input(file);
    return decode(input);
}

bool inDisplayFormat(const Bitmap& picture)
{
    return picture.bitsPerPixel() == 24 && picture.palette.empty() && !picture.masks;
}

}  // namespace

Bitmap openPictureFile(const std::string& path)
{
    switch (formatOfName(path)) {
    case PictureFormat::Bmp:
        if (!HasFileExt(path, ".bmp"))
            refuseExtension(path);
        return loadBmpFile(path);
    case PictureFormat::Png: return readAsItGoes(path, decodePng);
    case PictureFormat::Webp: return readAsItGoes(path, decodeWebp);
    case PictureFormat::Tiff: return readAsItGoes(path, decodeTiff);
    case PictureFormat::Gif: return readAsItGoes(path, decodeGif);
    case PictureFormat::Heif: return readAsItGoes(path, decodeHeif);
    case PictureFormat::Jpeg: break;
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
    switch (formatOfName(path)) {
    case PictureFormat::Bmp: saveBmpFile(path, picture); break;
    case PictureFormat::Png: savePngFile(path, picture); break;
    case PictureFormat::Jpeg: saveJpegFile(path, picture); break;
    // JPEG data under such a name would replace a photo with a file its
    // own reader refuses.
    default: refuseExtension(path);
    }
}

}  // namespace picture
