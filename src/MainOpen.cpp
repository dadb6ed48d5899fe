// TMainForm: File > Open. A name ending in "bmp" takes the bitmap road and
// keeps the file's own pixel format; every other name takes the JPEG road,
// where a file that is no readable JPEG opens as an empty document without
// a message. The system clipboard is never touched.
#include <QFile>

#include "ChildWin.h"
#include "Main.h"
#include "picture/BmpReader.h"
#include "picture/DisplayFormat.h"
#include "picture/Error.h"
#include "picture/JpegDecoder.h"
#include "picture/Names.h"

namespace {

using picture::Bitmap;
using picture::Error;
using picture::ErrorKind;

// The extension by which a picture file's reader is chosen: the text after
// the name's last dot (unless a "/" follows it), as written.
std::string extensionOf(const std::string& name)
{
    const std::string ext = picture::ExtractFileExt(name);
    return ext.empty() ? ext : ext.substr(1);
}

std::string lowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

// A name ends in "bmp" but its extension may still name no bitmap
// ("photobmp", "a.xbmp"): that is refused as an unknown picture format.
Bitmap readBitmapRoad(const std::string& path)
{
    const std::string ext = extensionOf(path);
    if (lowerCase(ext) != "bmp")
        throw Error(ErrorKind::UnknownExtension, picture::messages::unknownExtension(ext));
    return picture::loadBmpFile(path);
}

// JPEG files decode to the display format, as the clipboard would have
// handed them over: 24 bits, the 236 gray levels spelled out.
Bitmap readJpegRoad(const std::string& path)
{
    const std::string ext = lowerCase(extensionOf(path));
    if (ext != "jpg" && ext != "jpeg")
        return Bitmap();  // no reader for it: an empty picture, no message
    try {
        Bitmap decoded = picture::loadJpegFile(path);
        return decoded.bitsPerPixel() == 24 && decoded.palette.empty() && !decoded.masks ? std::move(decoded)
                                                                       : picture::toDisplayFormat(decoded);
    } catch (const Error& error) {
        if (error.kind() == ErrorKind::JpegHeader)
            return Bitmap();  // not a JPEG after all: passed over like an unknown extension
        throw;
    }
}

}  // namespace

void TMainForm::FileOpenItemClick()
{
    if (!outside_.executeDialog(this, OpenDialog))
        return;
    NewChild(OpenDialog.FileName);
    if (TMDIChild* doc = ActiveMDIChild()) {
        const std::string path = QFile::encodeName(OpenDialog.FileName).toStdString();
        const bool bitmapRoad = picture::IsBitmapName(path);
        doc->setPicture(bitmapRoad ? readBitmapRoad(path) : readJpegRoad(path));
        doc->setClientSize(doc->Picture.width(), doc->Picture.height());
        if (bitmapRoad) {
            mWP->setEnabled(true);
            mTile->setEnabled(true);
        }
        doc->Frame.Zoom = 100;
    }
    ShowZoomIndicator(100);
}
