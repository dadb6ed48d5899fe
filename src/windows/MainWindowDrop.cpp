// MainWindow: files and pictures dropped on the window or a document. Local
// files open each in its own document window, in order, as File > Open
// opens them. A drop without a local file that offers picture data (a
// picture dragged out of a web browser) opens as Paste opens a clipboard
// picture: a new untitled document, since the picture has no file here that
// Save could write back to. Other links are not fetched.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "MainWindow.h"
#include "platform/ClipboardImage.h"

namespace {

QStringList localFilesOf(const QMimeData* dropped)
{
    QStringList files;
    if (!dropped || !dropped->hasUrls())
        return files;
    for (const QUrl& url : dropped->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool offersPictureData(const QMimeData* dropped)
{
    if (!dropped)
        return false;
    const QStringList forms = dropped->formats();
    return dropped->hasImage() ||
           std::any_of(forms.begin(), forms.end(), [](const QString& form) { return form.startsWith(QLatin1String("image/")); });
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFilesOf(event->mimeData()).isEmpty() || offersPictureData(event->mimeData()))
        event->acceptProposedAction();
}

// The drop is answered at once, and the files opened afterwards: an error
// box would otherwise hold the program the picture came from until it is
// closed. The picture data is read before that, while the drop still holds it.
void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = localFilesOf(event->mimeData());
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        QTimer::singleShot(0, this, [this, files] { openFiles(files); });
        return;
    }
    if (!offersPictureData(event->mimeData()))
        return;
    event->acceptProposedAction();
    auto offered = std::make_shared<platform::ClipboardPicture>(platform::readClipboardPicture(event->mimeData()));
    QTimer::singleShot(0, this, [this, offered] { runGuarded([&] { showOfferedPicture(std::move(*offered)); }); });
}
