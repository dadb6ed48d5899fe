// MainWindow: the clipboard commands. The document takes its copies with the
// selection frame erased, so the clipboard never holds a pixel of its
// outline; the clipboard gets them in the display format.
#include <QImage>

#include "DocumentWindow.h"
#include "MainWindow.h"
#include "picture/Error.h"
#include "platform/ClipboardImage.h"

// A copy without pixels (of an empty picture) is refused: the clipboard
// keeps what it holds.
void MainWindow::putOnClipboard(const QImage& image)
{
    if (image.isNull())
        throw picture::Error(picture::ErrorKind::EmptyPicture, std::string(picture::messages::emptyPicture));
    outside_.setClipboardImage(image);
}

void MainWindow::cut() {}  // (hidden) Edit > Cut: does nothing

// Edit > Copy: the framed pixels, or the whole picture at its own size,
// whatever the zoom.
void MainWindow::copy()
{
    if (DocumentWindow* doc = activeDocument())
        putOnClipboard(doc->copyWithoutFrame());
}

// Edit > Paste: a clipboard picture as a new "New Image" document at 100 %.
// The clipboard keeps what it holds; without picture data nothing happens.
// The window is made before the picture is taken in, so picture data that
// cannot be taken leaves it open and empty. Another program's picture is
// taken in on a thread of its own while the window goes on answering, as a
// file is read; Esc or closing the window gives it up.
void MainWindow::paste()
{
    platform::ClipboardOffer offer = outside_.clipboardOffer();
    if (!offer.take)
        return showOfferedPicture(std::move(offer.now));
    DocumentWindow* doc = addDocument(std::nullopt);
    doc->takeInPicture(
        [take = std::move(offer.take)](picture::ReadControl& control) -> std::optional<picture::Bitmap> {
            platform::ClipboardPicture taken = take(control.cancelledFlag());
            if (control.cancelled())
                return std::nullopt;
            if (taken.refusal)
                throw *taken.refusal;
            if (!taken.picture)  // the owner let the picture go meanwhile
                throw platform::unsupportedClipboardData("the picture was gone when it was taken");
            return std::move(taken.picture);
        },
        readControlMaker_,
        [this, doc](PictureReading::Outcome&& outcome) {
            if (auto* failure = std::get_if<std::exception_ptr>(&outcome))
                runGuarded([&] { std::rethrow_exception(*failure); });
            else
                doc->showNewPicture(std::move(std::get<picture::Bitmap>(outcome)));
            if (doc == activeDocument())
                applyCommandRules();
        });
    applyCommandRules();
}

void MainWindow::showOfferedPicture(platform::ClipboardPicture&& offered)
{
    if (offered.offersNothing())
        return;
    DocumentWindow* doc = addDocument(std::nullopt);
    if (offered.refusal)
        throw *offered.refusal;
    showNewPicture(*doc, std::move(*offered.picture));
}

void MainWindow::copyStretched(picture::AspectConversion conversion)
{
    if (DocumentWindow* doc = activeDocument())
        putOnClipboard(doc->stretchedCopyWithoutFrame(conversion));
}

// Edit > Special copy > 4:3 picture to 5:4.
void MainWindow::copyStretchedTo5x4()
{
    copyStretched(picture::AspectConversion::FourThreeToFiveFour);
}

// Edit > Copy at the screen's size: the framed pixels resampled to the
// size the frame was placed for.
void MainWindow::copyAtTargetSize()
{
    if (DocumentWindow* doc = activeDocument())
        if (const auto copy = doc->copyAtTargetSize())
            putOnClipboard(*copy);
}

// (hidden) Edit > Special copy > 5:4 picture to 4:3.
void MainWindow::copyStretchedTo4x3()
{
    copyStretched(picture::AspectConversion::FiveFourToFourThree);
}
