// MainWindow: the frame presets and the scale of the active document.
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

// A preset acts on the active document; with none open it does nothing.
void MainWindow::placePreset(picture::FramePreset preset)
{
    if (DocumentWindow* doc = activeDocumentOf(*this))
        doc->placePresetFrame(preset.width, preset.height);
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

void MainWindow::fitWindowToPicture()
{
    if (DocumentWindow* doc = activeDocumentOf(*this))
        doc->fitClientToZoom();
}
