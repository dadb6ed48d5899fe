// TMainForm: saving pictures and making them the desktop wallpaper. A name
// ending in "bmp" is written as BMP, a name ending in ".png" as PNG, every
// other name as JPEG. The picture is
// written without its selection frame, and through a temporary file renamed
// over the target, so a failed save leaves the file on disk as it was.
#include <QFile>

#include "ChildWin.h"
#include "Main.h"
#include "picture/FrameDrawing.h"
#include "picture/Names.h"
#include "picture/PictureFiles.h"
#include "platform/DesktopWallpaper.h"

namespace {

std::string fileSystemName(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

// Written while the frame is erased, so the file holds none of its outline.
// A picture without pixels is refused before anything touches the disk.
void savePicture(TMDIChild& doc, const QString& name)
{
    picture::FrameErased erased(doc.Frame, doc.Picture);
    picture::savePictureFile(fileSystemName(name), doc.Picture);
}

}  // namespace

// File > Save: back to the file the document is named after.
void TMainForm::FileSaveItemClick()
{
    TMDIChild* doc = ActiveMDIChild();
    if (!doc)
        return;
    if (doc->windowTitle() == NewImageName) {
        FileSaveAsItemClick();
        return;
    }
    savePicture(*doc, doc->windowTitle());
}

// File > Save As: a name without an extension gets the chosen entry's; the
// document takes the name once the file is written.
void TMainForm::FileSaveAsItemClick()
{
    if (!ActiveMDIChild())
        return;
    SaveDialog.FileName.clear();
    if (!outside_.executeDialog(this, SaveDialog))
        return;
    SaveDialog.FileName =
        QString::fromStdString(picture::completeSaveName(SaveDialog.FileName.toStdString(), SaveDialog.FilterIndex));
    if (TMDIChild* doc = ActiveMDIChild()) {
        savePicture(*doc, SaveDialog.FileName);
        doc->setWindowTitle(SaveDialog.FileName);
    }
    mWP->setEnabled(true);
    mTile->setEnabled(true);
}

// The document's file as the wallpaper. A pasted picture has no file yet and
// is passed over without a word.
void TMainForm::setWallpaperOfActive(bool tiled)
{
    TMDIChild* doc = ActiveMDIChild();
    if (!doc || doc->windowTitle() == NewImageName)
        return;
    platform::setWallpaper(*outside_.desktopSettings(), fileSystemName(doc->windowTitle()), tiled);
}

// File > Wallpaper, centred.
void TMainForm::mWPClick()
{
    setWallpaperOfActive(false);
}

// File > Wallpaper, tiled.
void TMainForm::mTileClick()
{
    setWallpaperOfActive(true);
}
