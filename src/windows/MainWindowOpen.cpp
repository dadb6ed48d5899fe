// TMainForm: File > Open. A name ending in "bmp" takes the bitmap road and
// keeps the file's own pixel format; a PNG, WebP, TIFF, GIF or HEIF name
// takes that format's reader, whose failures are reported like the bitmap
// road's; every other name takes the JPEG road, where a file that is no
// readable JPEG opens as an empty document without a message. The system
// clipboard is never touched.
#include <QFile>

#include "DocumentWindow.h"
#include "MainWindow.h"
#include "picture/Error.h"
#include "picture/Names.h"
#include "picture/PictureFiles.h"

namespace {

using picture::Bitmap;
using picture::Error;
using picture::ErrorKind;

// On the JPEG road an extension no reader takes (.ico, .wmf and .emf among
// them) and a header that cannot be read are passed over: the picture stays
// empty. The other readers never raise these two.
Bitmap readForOpen(const std::string& path, bool bitmapRoad)
{
    try {
        return picture::openPictureFile(path);
    } catch (const Error& error) {
        const bool passedOver = error.kind() == ErrorKind::UnknownExtension || error.kind() == ErrorKind::JpegHeader;
        if (bitmapRoad || !passedOver)
            throw;
        return Bitmap();
    }
}

}  // namespace

void TMainForm::showNewPicture(TMDIChild& doc, picture::Bitmap&& bitmap)
{
    doc.showNewPicture(std::move(bitmap));
    ShowZoomIndicator(doc.Zoom());
}

void TMainForm::FileOpenItemClick()
{
    if (!outside_.executeDialog(this, OpenDialog))
        return;
    NewChild(OpenDialog.FileName);
    TMDIChild* doc = ActiveMDIChild();
    if (!doc)
        return;
    const std::string path = doc->filePath();
    const bool bitmapRoad = picture::IsBitmapName(path);
    showNewPicture(*doc, readForOpen(path, bitmapRoad));
    if (bitmapRoad)
        setWallpaperItems(true);
}
