// TMainForm: the clipboard commands. Copies are taken with the selection
// frame erased, so the clipboard never holds a pixel of its outline, and the
// frame is drawn back before the command ends, also when taking the copy
// fails. The clipboard gets the copy in the display format.
#include <QImage>
#include <optional>

#include "ChildWin.h"
#include "Main.h"
#include "picture/Error.h"
#include "picture/FrameDrawing.h"
#include "picture/FramedCopy.h"
#include "picture/StretchCopy.h"
#include "platform/ClipboardImage.h"

namespace {

using picture::Bitmap;
using picture::FrameState;

// The clipboard image of a copy the document's picture makes of itself
// while its frame is erased.
template <typename MakeCopy>
QImage takenWithoutFrame(TMDIChild& doc, MakeCopy makeCopy)
{
    picture::FrameErased erased(doc.Frame, doc.Picture);
    return platform::toClipboardImage(makeCopy(doc.Picture, doc.Frame));
}

QImage plainCopy(TMDIChild& doc)
{
    if (!doc.Frame.HasSelection)  // the whole picture at its own size, whatever the zoom
        return platform::toClipboardImage(doc.Picture);
    return takenWithoutFrame(doc, [](const Bitmap& picture, const FrameState& frame) {
        return picture::framedCopy(picture, frame.Selection);
    });
}

}  // namespace

// A copy without pixels (of an empty picture) is refused: the clipboard
// keeps what it holds.
void TMainForm::putOnClipboard(const QImage& image)
{
    if (image.isNull())
        throw picture::Error(picture::ErrorKind::EmptyPicture, std::string(picture::messages::emptyPicture));
    outside_.setClipboardImage(image);
}

void TMainForm::CutItemClick() {}  // (hidden) Edit > Cut: does nothing

// Edit > Copy: the framed pixels, or the whole picture.
void TMainForm::CopyItemClick()
{
    if (TMDIChild* doc = ActiveMDIChild())
        putOnClipboard(plainCopy(*doc));
}

// Edit > Paste: a clipboard picture as a new "New Image" document at 100 %.
// The clipboard keeps what it holds; without picture data nothing happens.
// The window is made before the picture is taken in, so picture data that
// cannot be taken leaves it open and empty.
void TMainForm::PasteItemClick()
{
    const platform::ClipboardPicture offered = outside_.clipboardPicture();
    if (offered.offersNothing())
        return;
    NewChild(NewImageName);
    if (offered.refusal)
        throw *offered.refusal;
    TMDIChild* doc = ActiveMDIChild();
    std::optional<Bitmap> pasted = platform::fromClipboardImage(offered.image);
    if (!doc || !pasted)
        return;
    doc->setPicture(std::move(*pasted));
    doc->setClientSize(doc->Picture.width(), doc->Picture.height());
    doc->Frame.Zoom = 100;
    ShowZoomIndicator(100);
    mWP->setEnabled(false);
    mTile->setEnabled(false);
}

void TMainForm::copyAspect(picture::AspectConversion conversion)
{
    TMDIChild* doc = ActiveMDIChild();
    if (!doc)
        return;
    putOnClipboard(takenWithoutFrame(*doc, [conversion](const Bitmap& picture, const FrameState& frame) {
        return picture::aspectCopy(picture, frame, conversion);
    }));
}

// Edit > Special copy > 4:3 picture to 5:4.
void TMainForm::mS1Click()
{
    copyAspect(picture::AspectConversion::FourThreeToFiveFour);
}

// (hidden) Edit > Special copy > 5:4 picture to 4:3.
void TMainForm::mS2Click()
{
    copyAspect(picture::AspectConversion::FiveFourToFourThree);
}
