// TMainForm: the clipboard commands. The document takes its copies with the
// selection frame erased, so the clipboard never holds a pixel of its
// outline; the clipboard gets them in the display format.
#include <QImage>
#include <optional>

#include "DocumentWindow.h"
#include "MainWindow.h"
#include "picture/Error.h"
#include "platform/ClipboardImage.h"

// A copy without pixels (of an empty picture) is refused: the clipboard
// keeps what it holds.
void TMainForm::putOnClipboard(const QImage& image)
{
    if (image.isNull())
        throw picture::Error(picture::ErrorKind::EmptyPicture, std::string(picture::messages::emptyPicture));
    outside_.setClipboardImage(image);
}

void TMainForm::CutItemClick() {}  // (hidden) Edit > Cut: does nothing

// Edit > Copy: the framed pixels, or the whole picture at its own size,
// whatever the zoom.
void TMainForm::CopyItemClick()
{
    if (TMDIChild* doc = ActiveMDIChild())
        putOnClipboard(doc->copyWithoutFrame());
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
    NewChild(TMDIChild::NewImageName);
    if (offered.refusal)
        throw *offered.refusal;
    TMDIChild* doc = ActiveMDIChild();
    std::optional<picture::Bitmap> pasted = platform::fromClipboardImage(offered.image);
    if (!doc || !pasted)
        return;
    showNewPicture(*doc, std::move(*pasted));
    setWallpaperItems(false);
}

void TMainForm::copyAspect(picture::AspectConversion conversion)
{
    if (TMDIChild* doc = ActiveMDIChild())
        putOnClipboard(doc->aspectCopyWithoutFrame(conversion));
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
