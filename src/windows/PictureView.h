#pragma once
// The picture view of a document window: draws the whole
// picture stretched into the view. Where Qt has the bitmap's pixel layout
// the view reads the bitmap's own memory; otherwise it keeps a converted copy.
// A change within a rectangle of the picture repaints only the view pixels
// that show it, so a frame step costs the same on any size of picture.
#include <QImage>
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

    // A word shown in the middle of a view with no picture (empty: none).
    void setPlaceholder(const QString& text);

    // True when the view paints straight from the bitmap's memory.
    bool sharesBitmapMemory() const;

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
    static std::vector<int> picturePositions(int from, int count, int viewSize, int pictureSize);
    void sampleRow(int row, const std::vector<int>& columns, QRgb* out) const;
    QImage viewPixels(const QRect& area) const;

    QString placeholder_;
    const picture::Bitmap* bitmap_ = nullptr;
    picture::Bitmap displayCopy_;  // the bitmap converted, for layouts Qt cannot read as they are
    QImage image_;                 // over the shown bitmap's memory, rows in its storage order
    std::vector<QRgb> colourOfValue_;  // for image_'s colour-table and 16-bit formats
};
