#include "PictureFiles.h"

#include "BmpReader.h"
#include "BmpWriter.h"
#include "DisplayFormat.h"
#include "Error.h"
#include "FormatSniffing.h"
#include "GifReader.h"
#include "HeifReader.h"
#include "InputFile.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "JxlReader.h"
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


// The JPEG names: the name of any other format is that format's.
bool isJpegName(const std::string& path)
{
    return HasFileExt(path, ".jpg") || HasFileExt(path, ".jpeg") || HasFileExt(path, ".jfif") ||
           HasFileExt(path, ".jpe");
}

Bitmap openAs(PictureFormat format, const std::string& path)
{
    switch (format) {
    case PictureFormat::Bmp: return loadBmpFile(path);
    case PictureFormat::Png: return readAsItGoes(path, decodePng);
    case PictureFormat::Webp: return readAsItGoes(path, decodeWebp);
    case PictureFormat::Tiff: return readAsItGoes(path, decodeTiff);
    case PictureFormat::Gif: return readAsItGoes(path, decodeGif);
    case PictureFormat::Heif: return readAsItGoes(path, decodeHeif);
    case PictureFormat::Jxl: return readAsItGoes(path, decodeJxl);
    case PictureFormat::Jpeg: break;
    }
    Bitmap decoded = loadJpegFile(path);
    return inDisplayFormat(decoded) ? std::move(decoded) : toDisplayFormat(decoded);
}

// What a file's content refuses, as opposed to its name or its folder.
bool refusesContent(const Error& error)
{
    switch (error.kind()) {
    case ErrorKind::InvalidGraphic:
    case ErrorKind::ReadError:
    case ErrorKind::JpegHeader:
    case ErrorKind::Jpeg: return true;
    default: return false;
    }
}

}  // namespace

Bitmap openPictureFile(const std::string& path)
{
    const PictureFormat named = formatOfName(path);
    if ((named == PictureFormat::Bmp && !HasFileExt(path, ".bmp")) || (named == PictureFormat::Jpeg && !isJpegName(path)))
        refuseExtension(path);
    try {
        return openAs(named, path);
    } catch (const Error& error) {
        if (!refusesContent(error))
            throw;
        // The name's reader could not take it: the first bytes may say it is
        // another format, and that format's reader may.
        const std::optional<PictureFormat> content = formatOfFileContent(path);
        if (!content || *content == named)
            throw;
        return openAs(*content, path);
    }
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
