#include "PictureFiles.h"

#include "Error.h"
#include "Names.h"
#include "PictureFormats.h"

namespace picture {

namespace {

[[noreturn]] void refuseExtension(const std::string& path)
{
    std::string ext = ExtractFileExt(path);
    throw Error(ErrorKind::UnknownExtension, messages::unknownExtension(ext.empty() ? ext : ext.substr(1)));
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
    const PictureFormat& named = formatOfName(path);
    if (!goesBy(named, path))
        refuseExtension(path);
    try {
        return named.read(path);
    } catch (const Error& error) {
        if (!refusesContent(error))
            throw;
        // The name's reader could not take it: the first bytes may say it is
        // another format, and that format's reader may.
        const PictureFormat* content = formatOfFileContent(path);
        if (!content || content == &named)
            throw;
        return content->read(path);
    }
}

void savePictureFile(const std::string& path, const Bitmap& picture)
{
    if (picture.empty())
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    const PictureFormat& format = formatOfName(path);
    // JPEG data under such a name would replace a photo with a file its own
    // reader refuses.
    if (!format.write)
        refuseExtension(path);
    format.write(path, picture);
}

}  // namespace picture
