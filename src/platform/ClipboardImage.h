#pragma once
// Pictures on the system clipboard. The clipboard holds a QImage, which other
// programs receive as exact pixels (PNG or BMP over X11).
#include <QImage>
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

// What the clipboard offers Paste: a picture, or picture data it cannot
// take, or nothing (no picture data at all: text alone, an empty clipboard).
struct ClipboardPicture {
    QImage image;
    std::optional<picture::Error> refusal;

    bool offersNothing() const { return image.isNull() && !refusal; }
};

// The picture the clipboard data holds, read with Qt's image allocation limit
// raised so that every picture within the program's bounds can be read. Data
// named as a picture refuses with Error(InvalidGraphic) when its picture is
// beyond the bounds and with the unsupported-clipboard message when it
// cannot be decoded.
ClipboardPicture readClipboardPicture(const QMimeData* offered);

// A clipboard picture (QClipboard::image()) in the display format: 24 bits,
// rows bottom-up, the 40-byte header, no palette. A picture with transparency
// is laid on white. Nothing for a null image, which is what the clipboard
// gives when it holds no picture. Throws picture::Error(InvalidGraphic) for
// a picture beyond the bounds the program handles.
std::optional<picture::Bitmap> fromClipboardImage(const QImage& image);

}  // namespace platform
