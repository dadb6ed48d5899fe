// MainWindow: saving pictures and making them the desktop wallpaper. The
// name chooses the format (picture/PictureFormats.h). The picture is written
// without its selection frame, and through a temporary file renamed over the
// target, so a failed save leaves the file on disk as it was.
#include <QFile>

#include "DocumentWindow.h"
#include "MainWindow.h"
#include "picture/PictureFormats.h"
#include "platform/DesktopWallpaper.h"

// File > Save: back to the document's file, unless that file holds the
// picture already (an opened photo is never re-encoded); a document without
// a file asks for a name.
void MainWindow::save()
{
    DocumentWindow* doc = activeDocument();
    if (!doc)
        return;
    const std::optional<std::string> path = doc->path();
    if (!path) {
        saveAs();
        return;
    }
    if (doc->pictureIsInFile())
        return;
    doc->saveWithoutFrame(*path);
}

// File > Save As: a name without an extension gets the chosen entry's; the
// document takes the file once it is written.
void MainWindow::saveAs()
{
    if (!activeDocument())
        return;
    saveDialog_.FileName.clear();
    if (!runFileDialog(saveDialog_))
        return;
    saveDialog_.FileName =
        QString::fromStdString(picture::completeSaveName(saveDialog_.FileName.toStdString(), saveDialog_.FilterIndex));
    DocumentWindow* doc = activeDocument();
    if (!doc)
        return;
    doc->saveWithoutFrame(QFile::encodeName(saveDialog_.FileName).toStdString());
    doc->setFile(saveDialog_.FileName);
    commandState_.savedAs(*doc);
    keepRecentFile(saveDialog_.FileName);
}

// The document's file as the wallpaper. A pasted picture has no file yet and
// is passed over without a word.
void MainWindow::setWallpaperOfActive(bool tiled)
{
    if (const std::optional<std::string> path = activeWallpaperFile())
        platform::setWallpaper(*outside_.desktopSettings(), *path, tiled);
}

std::optional<std::string> MainWindow::activeWallpaperFile() const
{
    const DocumentWindow* doc = activeDocument();
    if (!doc || !doc->file())
        return std::nullopt;
    return doc->path();
}

// File > Wallpaper, centred.
void MainWindow::setWallpaperCentred()
{
    setWallpaperOfActive(false);
}

// File > Wallpaper, tiled.
void MainWindow::setWallpaperTiled()
{
    setWallpaperOfActive(true);
}

// File > Wallpaper across the whole desktop.
void MainWindow::setWallpaperSpanned()
{
    if (const std::optional<std::string> path = activeWallpaperFile())
        outside_.spanWallpaper(*path);
}

// File > Wallpaper on one monitor, the others keeping theirs.
void MainWindow::setMonitorWallpaper(size_t monitor)
{
    if (const std::optional<std::string> path = activeWallpaperFile())
        outside_.monitorWallpaper(*path, monitor);
}
