#pragma once
// Pictures on the system clipboard. The clipboard holds a QImage, which other
// programs receive as exact pixels (PNG or BMP over X11).
#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

#include "picture/Error.h"

#include "picture/Bitmap.h"
#include "picture/Frame.h"

class QMimeData;

namespace platform {

// The picture in the display format (24 bits, no palette), whatever its own
// pixel layout, ready for QClipboard::setImage. A picture without pixels
// gives a null image.
QImage toClipboardImage(const picture::Bitmap& picture);
// The same of what Copy takes, the framed region when a frame is placed, with
// its outline left out (see writeDisplayRows), written straight into the
// image's own memory: a null image for a frame with no pixels. Throws
// picture::Error(InvalidGraphic) for a region beyond the picture bounds.
QImage toClipboardImage(const picture::Bitmap& picture, const picture::FrameState& frame);

// What the clipboard offers Paste: a picture in the display format, or
// picture data it cannot take, or nothing (no picture data at all: text
// alone, an empty clipboard).
struct ClipboardPicture {
    std::optional<picture::Bitmap> picture;
    std::optional<picture::Error> refusal;

    bool offersNothing() const { return !picture && !refusal; }
};

// What Paste finds on the clipboard: a picture, picture data it cannot take
// or nothing, known at once; or another program's picture data still to be
// taken in, which `take` does on any thread, its waits given up once
// `givenUp` turns true.
struct ClipboardOffer {
    ClipboardPicture now;
    std::function<ClipboardPicture(const std::atomic<bool>& givenUp)> take = {};
};

// One form (MIME type) of the data another program offers, as it answered
// when asked for it.
struct OfferedForm {
    enum class Answer {
        Given,      // the bytes
        Refused,    // none: the owner has no such form after all
        Unanswered  // none: the owner stopped answering, or the wait was given up
    };
    Answer answer = Answer::Refused;
    QByteArray bytes;
};
using FetchForm = std::function<OfferedForm(const QString& form)>;

// The picture of the forms another program offers, in their order, each
// fetched when it is tried. Picture forms are tried in the order Qt's
// clipboard has always preferred (PNG first), then in the owner's order;
// the bytes are read by their content, PNG, JPEG, TIFF and WebP by the
// program's own readers, other pictures by Qt's with their declared size
// held to the bounds first. The first that decodes is the picture. When
// none does: Error(InvalidGraphic) if one was beyond the bounds, else the
// unsupported-clipboard message; nothing when no picture form is offered.
// An owner that stops answering ends the search with the
// unsupported-clipboard message; so does memory running out, with the
// out-of-memory message.
ClipboardPicture pictureOfOffers(const QStringList& forms, const FetchForm& fetch);

// The unsupported-clipboard message, with the technical reason beside it.
picture::Error unsupportedClipboardData(std::string reason);

// Whether pictureOfOffers would try any of the forms.
bool offersPicture(const QStringList& forms);

// The clipboard's owner did not say what it offers.
ClipboardPicture unansweredClipboard();

// The picture the clipboard data holds: this process's own image as it is,
// or the forms another program offers, as pictureOfOffers reads them. Qt's
// image allocation limit is raised so that every picture within the
// program's bounds can be read.
ClipboardPicture readClipboardPicture(const QMimeData* offered);

// A clipboard picture (QClipboard::image()) in the display format: 24 bits,
// rows bottom-up, the 40-byte header, no palette. A picture with transparency
// is laid on white. Nothing for a null image, which is what the clipboard
// gives when it holds no picture. Throws picture::Error(InvalidGraphic) for
// a picture beyond the bounds the program handles.
std::optional<picture::Bitmap> fromClipboardImage(const QImage& image);

}  // namespace platform
