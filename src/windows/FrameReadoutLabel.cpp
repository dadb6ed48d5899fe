/*
 * Keeps a label showing the current document's frame readout, or its reading text while a picture
 * is being read. Each activation drops the connections to the old document, connects to the new
 * one's frame and reading signals, and then redraws at once.
 */
#include "FrameReadoutLabel.h"

#include <QMdiArea>

#include "DocumentWindow.h"
#include "picture/FrameReadout.h"

FrameReadoutLabel::FrameReadoutLabel(QMdiArea* documents, QWidget* parent) : QLabel(parent), documents_(documents)
{
    connect(documents_, &QMdiArea::subWindowActivated, this, &FrameReadoutLabel::follow);
}

// The document shown is the current one, which stays current while a dialog
// or another program has the focus.
void FrameReadoutLabel::follow(QMdiSubWindow*)
{
    // Without dropping these connections, a document that is no longer current would go on
    // rewriting the label.
    disconnect(followed_);
    disconnect(followedReading_);
    if (auto* doc = qobject_cast<DocumentWindow*>(documents_->currentSubWindow())) {
        followed_ = connect(doc, &DocumentWindow::frameChanged, this, &FrameReadoutLabel::showFrame);
        followedReading_ = connect(doc, &DocumentWindow::readingChanged, this, &FrameReadoutLabel::showFrame);
    }
    showFrame();
}

void FrameReadoutLabel::showFrame()
{
    const auto* doc = qobject_cast<DocumentWindow*>(documents_->currentSubWindow());
    if (doc && doc->isReading())
        setText(doc->readingText());
    else
        setText(doc ? QString::fromStdString(picture::frameReadout(doc->frame())) : QString());
}
