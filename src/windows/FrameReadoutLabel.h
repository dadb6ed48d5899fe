#pragma once
// The status bar's right end: the active document's frame, its size and
// place in picture pixels ("1920*1080 (312, 40)"), kept up with every preset,
// drag and key step; empty with no frame or no document.
#include <QLabel>
#include <QMetaObject>

class QMdiArea;
class QMdiSubWindow;

class FrameReadoutLabel : public QLabel {
    Q_OBJECT
public:
    explicit FrameReadoutLabel(QMdiArea* documents, QWidget* parent = nullptr);

private:
    void follow(QMdiSubWindow* window);
    void showFrame();

    QMdiArea* documents_;
    QMetaObject::Connection followed_;
    QMetaObject::Connection followedReading_;
};
