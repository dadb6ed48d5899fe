#pragma once
// The picture view of a document window (its Image1): draws the whole
// picture stretched into the view. Where Qt has the bitmap's pixel layout
// the view reads the bitmap's own memory; otherwise it keeps a converted copy.
#include <QImage>
#include <QWidget>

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
    QRect viewAreaOf(const QRect& pictureArea) const;

    const picture::Bitmap* bitmap_ = nullptr;
    picture::Bitmap converted_;  // the display-format copy, for layouts Qt lacks
    QImage image_;               // rows in storage order, over the bitmap or the copy
    bool imageTopDown_ = false;
};
