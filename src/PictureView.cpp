/*
 * Paints a document's bitmap stretched over the whole widget and forwards mouse presses, moves and
 * releases as signals. showBitmap stores a borrowed pointer and rebuilds a QImage. When
 * sameLayoutFormat finds a Qt format with the bitmap's row layout, the QImage wraps the bitmap's
 * own rows without copying them. Otherwise converted_ holds a display-format copy and the QImage
 * wraps that copy. After an edit, pictureChanged rebuilds the image and schedules a repaint; for a
 * rectangle it rebuilds only when memory is not shared. Bottom-up rows are flipped while painting
 * rather than reordered.
 */
#include "PictureView.h"

#include "picture/DisplayFormat.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

using picture::Bitmap;
using picture::ColourMasks;

// These match Qt's RGB555, RGB16 (5-6-5) and RGB32 layouts; a bitmap carrying any other masks
// cannot be wrapped and is converted instead.
constexpr ColourMasks masks555{0x7C00, 0x03E0, 0x001F};
constexpr ColourMasks masks565{0xF800, 0x07E0, 0x001F};
constexpr ColourMasks masks888{0x00FF0000, 0x0000FF00, 0x000000FF};

// The QImage format that reads this bitmap's rows as they are, if any.
QImage::Format sameLayoutFormat(const Bitmap& bitmap)
{
    // Missing masks mean the depth's default layout: 5-5-5 at 16 bits, 8-8-8 at 32, because each
    // case tests bitmap.masks before comparing.
    const ColourMasks masks = bitmap.masks.value_or(ColourMasks{});
    switch (bitmap.bitsPerPixel()) {
    case 1:
        return QImage::Format_Mono;
    case 8:
        return QImage::Format_Indexed8;
    case 16:
        if (!bitmap.masks || masks == masks555)
            return QImage::Format_RGB555;
        return masks == masks565 ? QImage::Format_RGB16 : QImage::Format_Invalid;
    case 24:
        // 24-bit rows are read as blue, green, red bytes per pixel.
        return QImage::Format_BGR888;
    case 32:
        return !bitmap.masks || masks == masks888 ? QImage::Format_RGB32 : QImage::Format_Invalid;
    default:
        return QImage::Format_Invalid;
    }
}

// Indices beyond the bitmap's colour table show black.
QList<QRgb> colourTable(const Bitmap& bitmap)
{
    // There is one entry per possible index (2 at 1 bit, 256 at 8 bits), all black until the
    // palette fills the first ones. Palette entries past that count are ignored. This is only
    // called for depths up to 8.
    QList<QRgb> table(qsizetype(1) << bitmap.bitsPerPixel(), qRgb(0, 0, 0));
    for (size_t i = 0; i < bitmap.palette.size() && i < size_t(table.size()); ++i) {
        const picture::PaletteEntry& entry = bitmap.palette[i];
        table[qsizetype(i)] = qRgb(entry.red, entry.green, entry.blue);
    }
    return table;
}

QImage imageOverMemory(const Bitmap& bitmap, QImage::Format format)
{
    // The QImage reads storedRows in place with the bitmap's stride as its bytes per line. The
    // bitmap therefore must outlive the image and stay put, and rows are taken in storage order.
    QImage image(bitmap.storedRows(), bitmap.width(), bitmap.height(), qsizetype(bitmap.stride()), format);
    if (bitmap.bitsPerPixel() <= 8)
        image.setColorTable(colourTable(bitmap));
    return image;
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // The widget is not opaque, so Qt fills the background before each paint, which is what shows
    // when paintEvent draws nothing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::showBitmap(const Bitmap* bitmap)
{
    bitmap_ = bitmap;
    pictureChanged();
}

bool PictureView::sharesBitmapMemory() const
{
    // This is equal only when rebuildImage wrapped the bitmap itself, not the converted copy.
    return bitmap_ && !image_.isNull() && image_.constBits() == bitmap_->storedRows();
}

void PictureView::pictureChanged()
{
    rebuildImage();
    update();
}

void PictureView::pictureChanged(const QRect& pictureArea)
{
    // A wrapped image already sees the edit. A converted copy is stale and is remade from the
    // whole bitmap, even for a small area.
    if (!sharesBitmapMemory())
        rebuildImage();
    update(viewAreaOf(pictureArea));
}

void PictureView::rebuildImage()
{
    // image_ is cleared before converted_ so the image never points into a copy being destroyed.
    // An absent or empty bitmap leaves the view blank.
    image_ = QImage();
    converted_ = Bitmap();
    if (!bitmap_ || bitmap_->empty())
        return;
    const QImage::Format format = sameLayoutFormat(*bitmap_);
    const Bitmap* shown = bitmap_;
    if (format == QImage::Format_Invalid) {
        converted_ = picture::toDisplayFormat(*bitmap_);
        shown = &converted_;
    }
    // The display-format copy is read as 24-bit BGR888.
    image_ = imageOverMemory(*shown, format == QImage::Format_Invalid ? QImage::Format_BGR888 : format);
    // When this is false, paintEvent mirrors the drawing vertically.
    imageTopDown_ = shown->topDown;
}

// The view pixels that show a rectangle of the picture, rounded outwards.
QRect PictureView::viewAreaOf(const QRect& pictureArea) const
{
    if (!bitmap_ || bitmap_->empty())
        return rect();
    // Example: a 200-pixel-wide picture in a 400-pixel view gives sx = 2, so picture x 10 with
    // width 5 maps to view x 20 with width 10. That area is widened by one pixel on every side
    // against rounding, then clipped to the view.
    const qreal sx = qreal(width()) / bitmap_->width();
    const qreal sy = qreal(height()) / bitmap_->height();
    const QRectF scaled(pictureArea.x() * sx, pictureArea.y() * sy, pictureArea.width() * sx,
                        pictureArea.height() * sy);
    return scaled.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

void PictureView::paintEvent(QPaintEvent*)
{
    // Nothing is drawn for an empty picture or a collapsed view.
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    // A bottom-up bitmap is read as stored and turned the right way up here.
    if (!imageTopDown_) {
        // Mirroring about the widget's middle puts the first stored row at the bottom.
        painter.translate(0, height());
        painter.scale(1, -1);
    }
    // The whole image is scaled to the whole widget, ignoring aspect ratio; an update rectangle
    // only clips what gets repainted.
    painter.drawImage(QRectF(rect()), image_, QRectF(image_.rect()));
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    // The event is forwarded unchanged, so positions are view pixels, not picture pixels.
    emit mouseDown(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(event);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(event);
}
