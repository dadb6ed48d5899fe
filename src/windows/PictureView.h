#pragma once
// The picture view of a document window: draws the whole picture stretched
// to its display size, which is counted in device pixels, so that at 100 %
// each picture pixel is one pixel of the screen whatever the screen's scale
// factor; the view takes the logical size that holds it (at a fractional
// factor, up to one device pixel more, painted in the window colour).
// Where Qt has the bitmap's pixel layout
// the view reads the bitmap's own memory; otherwise it keeps a converted copy.
// A change within a rectangle of the picture repaints only the view pixels
// that show it, so a frame step costs the same on any size of picture.
#include <QImage>
#include <QRectF>
#include <QWidget>
#include <vector>

#include "picture/Bitmap.h"

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // Shows this bitmap, which must stay alive and in place until the next
    // call; null shows nothing.
    void showBitmap(const picture::Bitmap* bitmap);
    // The shown bitmap's pixels changed, all of them or only within a
    // rectangle of picture pixels (x, y from the top left).
    void pictureChanged();
    void pictureChanged(const QRect& pictureArea);

    // Outlines drawn over the picture, never into it, in picture pixels (the
    // monitors' parts of a real-size frame); repaints where the old and the
    // new ones lie.
    void showOutlines(std::vector<QRectF> pictureAreas);
    const std::vector<QRectF>& outlines() const { return outlines_; }

    // A word shown in the middle of a view with no picture (empty: none).
    void setPlaceholder(const QString& text);

    // True when the view paints straight from the bitmap's memory.
    bool sharesBitmapMemory() const;

    // The picture shown at this size in device pixels, the view sized to
    // hold it. A view given any other size stretches the picture over all
    // of it.
    void setDisplaySize(QSize devicePixels);
    // Where the pointer of a mouse event is on the view, in device pixels.
    QPoint pointerInDevicePixels(const QMouseEvent& event) const;
    // A point of the view in device pixels as logical pixels.
    QPoint logicalPoint(QPoint device) const;

signals:
    void mouseDown(QMouseEvent* event);
    void mouseMove(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuildImage();
    const picture::Bitmap& shownBitmap() const;
    QRect viewAreaOf(const QRect& pictureArea) const;
    QRect deviceAreaOf(const QRect& logical) const;
    QSize logicalSizeFor(QSize devicePixels) const;
    QSize shownSize() const;
    static std::vector<int> picturePositions(int from, int count, int viewSize, int pictureSize);
    void sampleRow(int row, const std::vector<int>& columns, QRgb* out) const;
    QImage viewPixels(const QRect& area) const;
    QRect viewRectOf(const QRectF& pictureArea) const;
    QRegion outlineStrips(const std::vector<QRectF>& pictureAreas) const;
    void paintOutlines(QPainter& painter) const;

    QString placeholder_;
    const picture::Bitmap* bitmap_ = nullptr;
    picture::Bitmap displayCopy_;  // the bitmap converted, for layouts Qt cannot read as they are
    QImage image_;                 // over the shown bitmap's memory, rows in its storage order
    std::vector<QRgb> colourOfValue_;  // for image_'s colour-table and 16-bit formats
    std::vector<QRectF> outlines_;
    QSize displaySize_;                // asked for by setDisplaySize, in device pixels
};
