#include "platform/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <memory>
#include <optional>

#include "picture/Bitmap.h"
#include "platform/BusyWait.h"
#include "platform/X11Selection.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

namespace platform {

namespace {

// An owner silent this long is taken to have stopped answering.
constexpr std::chrono::milliseconds ownerPatience{3000};
// No form of a picture within the bounds is longer: an uncompressed file
// of 16-bit channels.
constexpr uint64_t longestForm = picture::maxPixelBytes * 3;

const char* const readout = QT_TRANSLATE_NOOP("Readouts", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞから読み込んでいます (Esc で中止)");

// The name of the X display Qt opened (from the command line or DISPLAY);
// empty on any other platform.
QByteArray displayName()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return {};
    return QByteArray(XDisplayString(x11->display()));
}

// Another program's picture, over a connection of its own.
ClipboardPicture takeFromDisplay(const QByteArray& display, const std::atomic<bool>& givenUp)
{
    std::unique_ptr<X11Selection> selection = X11Selection::connect(display, ownerPatience, longestForm, givenUp);
    if (!selection)
        return unansweredClipboard();
    if (!selection->hasOwner())
        return {};
    std::optional<QStringList> forms = selection->offeredForms();
    if (!forms)
        return unansweredClipboard();
    return pictureOfOffers(*forms, [&selection](const QString& form) { return selection->fetch(form); });
}

// Whether the owner offers a picture, asked while the windows go on drawing.
std::optional<ClipboardOffer> askOwner(const QByteArray& display)
{
    std::optional<ClipboardOffer> offer;
    whileBusy(QCoreApplication::translate("Readouts", readout), [&offer, &display](const std::atomic<bool>& givenUp) {
        std::unique_ptr<X11Selection> selection = X11Selection::connect(display, ownerPatience, longestForm, givenUp);
        if (!selection)
            return;
        std::optional<QStringList> forms;
        if (!selection->hasOwner())
            offer = ClipboardOffer{};
        else if (!(forms = selection->offeredForms()))
            offer = ClipboardOffer{unansweredClipboard()};
        else if (!offersPicture(*forms))
            offer = ClipboardOffer{};
        else
            offer = ClipboardOffer{{}, [display](const std::atomic<bool>& takeGivenUp) {
                                       return takeFromDisplay(display, takeGivenUp);
                                   }};
    });
    return offer;
}

}  // namespace

ClipboardOffer clipboardOffer()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QByteArray display = displayName();
    if (display.isEmpty() || clipboard->ownsClipboard())
        return {readClipboardPicture(clipboard->mimeData())};
    // A display that takes no second connection is read through Qt.
    std::optional<ClipboardOffer> offer = askOwner(display);
    if (!offer)
        return {readClipboardPicture(clipboard->mimeData())};
    return std::move(*offer);
}

}  // namespace platform
