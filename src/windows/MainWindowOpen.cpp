// MainWindow: File > Open. A name ending in "bmp" takes the bitmap road and
// keeps the file's own pixel format; a name of another format of the table
// (picture/PictureFormats.h) takes that format's reader, whose failures are
// reported like the bitmap road's; every other name takes the JPEG road,
// where a file that is no readable JPEG opens as an empty document without a
// message. The system clipboard is never touched.
#include <QScreen>
#include <algorithm>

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
bool passedOver(const std::exception_ptr& failure, bool bitmapRoad)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return !bitmapRoad && (error.kind() == ErrorKind::UnknownExtension || error.kind() == ErrorKind::JpegHeader);
    } catch (...) {
        return false;
    }
}

// The longer side of the screen in its own pixels, which a preview need not pass.
int32_t screenLongSide(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return 0;
    const QSize size = screen->size() * screen->devicePixelRatio();
    return std::max(size.width(), size.height());
}

}  // namespace

void MainWindow::showNewPicture(DocumentWindow& doc, picture::Bitmap&& bitmap,
                                const std::optional<picture::FileStamp>& readFrom)
{
    doc.showNewPicture(std::move(bitmap), readFrom);
    commandState_.showZoom(doc.zoom());
}

// The document window is made, with its file, before the file is read: a
// file that cannot be read leaves it open and empty.
void MainWindow::open()
{
    if (runFileDialog(openDialog_))
        openFile(openDialog_.FileName);
}

// Files named on the command line or handed over by a second start: each in
// its own document window, in order, as File > Open opens it; one that
// cannot be read shows its message and the next is opened.
void MainWindow::openFiles(const QStringList& files)
{
    for (const QString& file : files)
        runGuarded([&] { openFile(file); });
    showNormal();
    raise();
    activateWindow();
}

// The picture is read on threads of its own while the window goes on
// answering; it arrives in the document the file named, which may meanwhile
// have been closed (the read is then given up) or left for another.
void MainWindow::openFile(const QString& name)
{
    DocumentWindow* doc = addDocument(name);
    const std::string path = *doc->path();
    // Stamped before it is read: a change while it is read makes it another file.
    const std::optional<picture::FileStamp> file = picture::fileStampOf(path);
    const bool bitmapRoad = picture::IsBitmapName(path);
    // Kept in the order opened, and let go again if the file cannot be read.
    keepRecentFile(name);
    doc->readPicture(path, screenLongSide(*this), readControlMaker_,
                     [this, doc, file, bitmapRoad, name](PictureReading::Outcome&& outcome) {
                         if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) {
                             if (passedOver(*failure, bitmapRoad)) {
                                 doc->showNewPicture(Bitmap(), file);
                             } else {
                                 forgetRecentFile(name);
                                 runGuarded([&] { std::rethrow_exception(*failure); });
                             }
                         } else {
                             doc->showNewPicture(std::move(std::get<Bitmap>(outcome)), file);
                         }
                         if (doc == activeDocument())
                             applyCommandRules();
                     });
    applyCommandRules();
}
