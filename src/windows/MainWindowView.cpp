// MainWindow: the frame presets and the scale of the active document.
#include <QMdiArea>
#include <QScrollBar>

#include "DocumentWindow.h"
#include "MainWindow.h"
#include "picture/Zoom.h"

namespace {

// The active document when at least one is open.
DocumentWindow* activeDocumentOf(const MainWindow& window)
{
    return window.documentCount() < 1 ? nullptr : window.activeDocument();
}

}  // namespace

// A preset acts on the active document; with none open it does nothing. On a
// picture larger than the view the frame would land out of sight: the
// document is scrolled to show it.
void MainWindow::placePreset(picture::FramePreset preset)
{
    if (DocumentWindow* doc = activeDocumentOf(*this)) {
        doc->placePresetFrame(preset.width, preset.height);
        scrollFrameToMiddle(*doc);
    }
}

// The frame's centre to the middle of the MDI area, as far as the scroll
// bars reach.
void MainWindow::scrollFrameToMiddle(const DocumentWindow& doc)
{
    const QPoint by = doc.view()->mapTo(documentArea_->viewport(), doc.frameCentreOnView()) -
                      documentArea_->viewport()->rect().center();
    documentArea_->horizontalScrollBar()->setValue(documentArea_->horizontalScrollBar()->value() + by.x());
    documentArea_->verticalScrollBar()->setValue(documentArea_->verticalScrollBar()->value() + by.y());
}

void MainWindow::setZoom(DocumentWindow& doc, int32_t zoom)
{
    doc.setZoom(zoom);
    commandState_.showZoom(zoom);
}

// One zoom step on the active document. A step that does not apply (at
// either end, or in a window that never got a picture) changes nothing, not
// even the zoom text.
void MainWindow::stepZoom(picture::ZoomDirection direction)
{
    DocumentWindow* doc = activeDocumentOf(*this);
    if (!doc)
        return;
    if (const auto zoom = picture::zoomStep(doc->zoom(), direction))
        setZoom(*doc, *zoom);
}

void MainWindow::enlarge()
{
    stepZoom(picture::ZoomDirection::Enlarge);
}

void MainWindow::reduce()
{
    stepZoom(picture::ZoomDirection::Reduce);
}

// View > Whole picture: the largest scale at which the document's client
// area, at its full size, fits within the MDI area beside its window frame.
void MainWindow::showWholePicture()
{
    DocumentWindow* doc = activeDocumentOf(*this);
    if (!doc || doc->picture().empty())
        return;
    const QSize frameMargins = doc->size() - doc->clientSize();
    setZoom(*doc, doc->wholePictureZoom(documentArea_->viewport()->size() - frameMargins));
}

// Area > Largest frame: the frame of the target's shape filling the picture.
void MainWindow::placeLargestFrame()
{
    if (DocumentWindow* doc = activeDocumentOf(*this)) {
        doc->placeLargestFrame();
        scrollFrameToMiddle(*doc);
    }
}

void MainWindow::fitWindowToPicture()
{
    if (DocumentWindow* doc = activeDocumentOf(*this))
        doc->fitClientToZoom();
}
