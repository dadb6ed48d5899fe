#include "PictureView.h"

#include <QMouseEvent>
#include <QtMath>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "QtRects.h"
#include "picture/DisplayFormat.h"
#include "picture/PixelLayout.h"

namespace {

using picture::Bitmap;

// The QImage format that reads this bitmap's rows as they are, if any.
QImage::Format sameLayoutFormat(const Bitmap& bitmap)
{
    switch (bitmap.bitsPerPixel()) {
    case 1:
        return QImage::Format_Mono;
    case 8:
        return QImage::Format_Indexed8;
    case 16:
        if (picture::masksOf(bitmap) == picture::masks555)
            return QImage::Format_RGB555;
        return picture::masksOf(bitmap) == picture::masks565 ? QImage::Format_RGB16 : QImage::Format_Invalid;
    case 24:
        return QImage::Format_BGR888;
    case 32:
        return picture::masksOf(bitmap) == picture::masks888 ? QImage::Format_RGB32 : QImage::Format_Invalid;
    default:
        return QImage::Format_Invalid;
    }
}

// Indices beyond the bitmap's colour table show black.
QList<QRgb> colourTable(const Bitmap& bitmap)
{
    QList<QRgb> table(qsizetype(1) << bitmap.bitsPerPixel(), qRgb(0, 0, 0));
    for (size_t i = 0; i < bitmap.palette.size() && i < size_t(table.size()); ++i) {
        const picture::PaletteEntry& entry = bitmap.palette[i];
        table[qsizetype(i)] = qRgb(entry.red, entry.green, entry.blue);
    }
    return table;
}

QImage imageOverMemory(const Bitmap& bitmap, QImage::Format format)
{
    QImage image(bitmap.storedRows(), bitmap.width(), bitmap.height(), qsizetype(bitmap.stride()), format);
    if (bitmap.bitsPerPixel() <= 8)
        image.setColorTable(colourTable(bitmap));
    return image;
}

// The colour Qt gives each value a pixel of the image's format can hold,
// for the formats whose pixels are looked up rather than taken apart: a
// colour-table index, or a 16-bit value with Qt's own widening of its
// channels. Empty for the others.
std::vector<QRgb> colourOfEachValue(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_Indexed8: {
        const QList<QRgb> table = image.colorTable();
        return std::vector<QRgb>(table.begin(), table.end());
    }
    case QImage::Format_RGB555:
    case QImage::Format_RGB16: {
        std::vector<quint16> values(size_t(1) << 16);
        for (size_t v = 0; v < values.size(); ++v)
            values[v] = quint16(v);
        const QImage all(reinterpret_cast<const uchar*>(values.data()), int(values.size()), 1, image.format());
        std::vector<QRgb> colours(values.size());
        for (size_t v = 0; v < colours.size(); ++v)
            colours[v] = all.pixel(int(v), 0);
        return colours;
    }
    default:
        return {};
    }
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // Every exposed pixel is painted here, so nothing beneath is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setDisplaySize(QSize devicePixels)
{
    displaySize_ = devicePixels;
    setFixedSize(logicalSizeFor(devicePixels));
}

QSize PictureView::logicalSizeFor(QSize devicePixels) const
{
    const qreal ratio = devicePixelRatioF();
    return {int(std::ceil(devicePixels.width() / ratio)), int(std::ceil(devicePixels.height() / ratio))};
}

// The device pixels the picture is stretched over: the display size while
// the view has the size made for it (on a screen of the same scale), else
// the whole view.
QSize PictureView::shownSize() const
{
    if (!displaySize_.isEmpty() && logicalSizeFor(displaySize_) == size())
        return displaySize_;
    return deviceAreaOf(rect()).size();
}

// Qt (6.4) rounds a widget's pointer position to whole logical pixels,
// which at a fractional scale factor would make a drag one device pixel long
// or short; the position in the window keeps the fraction. Each device
// pixel's position is near its left or top edge, so the small margin takes
// it to that pixel against the floating-point error of the scale.
QPoint PictureView::pointerInDevicePixels(const QMouseEvent& event) const
{
    constexpr qreal margin = 1.0 / 64;
    const QPointF inView = event.scenePosition() - QPointF(mapTo(window(), QPoint(0, 0)));
    const QPointF device = inView * devicePixelRatioF();
    return {qFloor(device.x() + margin), qFloor(device.y() + margin)};
}

QPoint PictureView::logicalPoint(QPoint device) const
{
    return (QPointF(device) / devicePixelRatioF()).toPoint();
}

void PictureView::showBitmap(const Bitmap* bitmap)
{
    bitmap_ = bitmap;
    pictureChanged();
}

bool PictureView::sharesBitmapMemory() const
{
    return bitmap_ && !image_.isNull() && image_.constBits() == bitmap_->storedRows();
}

void PictureView::pictureChanged()
{
    rebuildImage();
    update();
}

void PictureView::pictureChanged(const QRect& pictureArea)
{
    if (image_.isNull())
        return;
    if (!sharesBitmapMemory()) {
        picture::convertArea(*bitmap_, displayCopy_, toArea(pictureArea.normalized()));
    }
    update(viewAreaOf(pictureArea));
}

void PictureView::rebuildImage()
{
    image_ = QImage();
    displayCopy_ = Bitmap();
    colourOfValue_.clear();
    if (!bitmap_ || bitmap_->empty())
        return;
    const QImage::Format format = sameLayoutFormat(*bitmap_);
    if (format != QImage::Format_Invalid) {
        image_ = imageOverMemory(*bitmap_, format);
    } else {
        displayCopy_ = picture::toDisplayFormat(*bitmap_);
        image_ = imageOverMemory(displayCopy_, QImage::Format_BGR888);
    }
    colourOfValue_ = colourOfEachValue(image_);
}

const Bitmap& PictureView::shownBitmap() const
{
    return displayCopy_.empty() ? *bitmap_ : displayCopy_;
}

// The view pixels (logical) that show a rectangle of the picture, rounded outwards.
QRect PictureView::viewAreaOf(const QRect& pictureArea) const
{
    if (!bitmap_ || bitmap_->empty())
        return rect();
    const qreal ratio = devicePixelRatioF();
    const QSize shown = shownSize();
    const qreal sx = qreal(shown.width()) / bitmap_->width() / ratio;
    const qreal sy = qreal(shown.height()) / bitmap_->height() / ratio;
    const QRectF scaled(pictureArea.x() * sx, pictureArea.y() * sy, pictureArea.width() * sx,
                        pictureArea.height() * sy);
    // One view pixel more on every side: the scale is a ratio in floating
    // point, and an edge that falls on a whole view pixel can come out a hair
    // beyond it, which would leave a column or row of stale pixels.
    return scaled.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

// The device pixels a rectangle of logical view pixels covers, rounded outwards.
QRect PictureView::deviceAreaOf(const QRect& logical) const
{
    const qreal ratio = devicePixelRatioF();
    const QRectF scaled(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio);
    return scaled.toAlignedRect();
}

// Each view pixel shows one picture pixel, the nearest-neighbour choice:
// view pixel x of a view w wide over a picture W wide shows column x * W / w.
std::vector<int> PictureView::picturePositions(int from, int count, int viewSize, int pictureSize)
{
    std::vector<int> positions(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        positions[size_t(i)] = int(qint64(from + i) * pictureSize / viewSize);
    return positions;
}

// One row of view pixels from picture row `row` (as seen, from the top).
void PictureView::sampleRow(int row, const std::vector<int>& columns, QRgb* out) const
{
    const int stored = shownBitmap().topDown ? row : image_.height() - 1 - row;
    const uchar* line = image_.constScanLine(stored);
    switch (image_.format()) {
    case QImage::Format_BGR888:
        for (size_t i = 0; i < columns.size(); ++i) {
            const uchar* p = line + 3 * columns[i];
            out[i] = qRgb(p[2], p[1], p[0]);
        }
        break;
    case QImage::Format_RGB32:
        for (size_t i = 0; i < columns.size(); ++i)
            out[i] = reinterpret_cast<const QRgb*>(line)[columns[i]] | 0xFF000000;
        break;
    case QImage::Format_Mono:
        for (size_t i = 0; i < columns.size(); ++i)
            out[i] = colourOfValue_[picture::packedPixel(line, columns[i], 1)];
        break;
    case QImage::Format_Indexed8:
        for (size_t i = 0; i < columns.size(); ++i)
            out[i] = colourOfValue_[line[columns[i]]];
        break;
    default:  // 16 bits
        for (size_t i = 0; i < columns.size(); ++i)
            out[i] = colourOfValue_[size_t(line[2 * columns[i]]) | size_t(line[2 * columns[i] + 1]) << 8];
        break;
    }
}

// The device pixels of a rectangle of the picture's display, read from the picture.
QImage PictureView::viewPixels(const QRect& area) const
{
    QImage pixels(area.size(), QImage::Format_RGB32);
    const QSize shown = shownSize();
    const std::vector<int> columns = picturePositions(area.x(), area.width(), shown.width(), image_.width());
    const std::vector<int> rows = picturePositions(area.y(), area.height(), shown.height(), image_.height());
    for (int j = 0; j < area.height(); ++j)
        sampleRow(rows[size_t(j)], columns, reinterpret_cast<QRgb*>(pixels.scanLine(j)));
    return pixels;
}

void PictureView::setPlaceholder(const QString& text)
{
    placeholder_ = text;
    update();
}

// Only the exposed parts are read from the picture, and they are scaled here
// rather than by the painter: a frame step then costs what its strips cost,
// whatever the picture's size and scale. They are handed to the painter in
// bands of a few rows: Qt's raster engine gives a taller fill to its worker
// threads, and for the thin strips of a frame step waking them costs far
// more than the drawing.
void PictureView::paintEvent(QPaintEvent* event)
{
    constexpr int bandRows = 48;
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(event->rect(), palette().window());
        if (!placeholder_.isEmpty())
            painter.drawText(rect(), Qt::AlignCenter, placeholder_);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QRect display(QPoint(0, 0), shownSize());
    for (const QRect& exposed : event->region()) {
        const QRect device = deviceAreaOf(exposed & rect());
        const QRect area = device & display;
        if (area != device)  // the slack a fractional scale leaves past the picture
            painter.fillRect(exposed, palette().window());
        for (int top = area.top(); top <= area.bottom(); top += bandRows) {
            const QRect band(area.left(), top, area.width(), std::min(bandRows, area.bottom() + 1 - top));
            QImage pixels = viewPixels(band);
            pixels.setDevicePixelRatio(ratio);
            painter.drawImage(QPointF(band.topLeft()) / ratio, pixels);
        }
    }
    paintOutlines(painter);
}

void PictureView::showOutlines(std::vector<QRectF> pictureAreas)
{
    if (pictureAreas == outlines_)
        return;
    update(outlineStrips(outlines_) + outlineStrips(pictureAreas));
    outlines_ = std::move(pictureAreas);
}

QRect PictureView::viewRectOf(const QRectF& pictureArea) const
{
    if (!bitmap_ || bitmap_->empty())
        return {};
    const qreal sx = qreal(width()) / bitmap_->width();
    const qreal sy = qreal(height()) / bitmap_->height();
    return QRectF(pictureArea.x() * sx, pictureArea.y() * sy, pictureArea.width() * sx, pictureArea.height() * sy)
        .toRect();
}

// The view pixels an outline's four edges cover, with a pixel to spare on
// each side for the rounding of the scale.
QRegion PictureView::outlineStrips(const std::vector<QRectF>& pictureAreas) const
{
    QRegion strips;
    for (const QRectF& area : pictureAreas) {
        const QRect r = viewRectOf(area);
        strips += QRect(r.left() - 2, r.top() - 2, r.width() + 4, 5);
        strips += QRect(r.left() - 2, r.bottom() - 2, r.width() + 4, 5);
        strips += QRect(r.left() - 2, r.top() - 2, 5, r.height() + 4);
        strips += QRect(r.right() - 2, r.top() - 2, 5, r.height() + 4);
    }
    return strips & rect();
}

// A dashed line of black and white, which shows on any picture and is never
// taken for the frame's own outline.
void PictureView::paintOutlines(QPainter& painter) const
{
    if (outlines_.empty())
        return;
    QPen dashes(Qt::white, 1, Qt::DashLine);
    for (const QRectF& area : outlines_) {
        const QRect r = viewRectOf(area).adjusted(0, 0, -1, -1);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(r);
        painter.setPen(dashes);
        painter.drawRect(r);
    }
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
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
