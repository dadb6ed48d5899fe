// TMainForm: saving pictures and making them the desktop wallpaper. A name
// ending in "bmp" is written as BMP, a name ending in ".png" as PNG, every
// other name as JPEG. The picture is
// written without its selection frame, and through a temporary file renamed
// over the target, so a failed save leaves the file on disk as it was.
#include <QFile>

#include "DocumentWindow.h"
#include "MainWindow.h"
#include "picture/Names.h"
#include "platform/DesktopWallpaper.h"

// File > Save: back to the file the document is named after.
void TMainForm::FileSaveItemClick()
{
    TMDIChild* doc = ActiveMDIChild();
    if (!doc)
        return;
    if (doc->isUntitled()) {
        FileSaveAsItemClick();
        return;
    }
    doc->saveWithoutFrame(doc->filePath());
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
        doc->saveWithoutFrame(QFile::encodeName(SaveDialog.FileName).toStdString());
        doc->setWindowTitle(SaveDialog.FileName);  // the document's file from now on
    }
    setWallpaperItems(true);
}

// The document's file as the wallpaper. A pasted picture has no file yet and
// is passed over without a word.
void TMainForm::setWallpaperOfActive(bool tiled)
{
    TMDIChild* doc = ActiveMDIChild();
    if (!doc || doc->isUntitled())
        return;
    platform::setWallpaper(*outside_.desktopSettings(), doc->filePath(), tiled);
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
