#pragma once
// TMDIChild: one document window inside the main frame. It owns its
// picture, its display scale and its selection frame, and shows the picture
// stretched over its whole client area.
#include <QMdiSubWindow>
#include <vector>

#include "PictureView.h"
#include "picture/Bitmap.h"
#include "picture/Frame.h"
#include "picture/Rect.h"

class QKeyEvent;
class QMouseEvent;

class TMDIChild : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget* parent = nullptr);

    // The client area a new document window has.
    static constexpr QSize designClientSize{451, 325};

    PictureView* Image1;
    picture::Bitmap Picture;   // the document's picture; empty (0 x 0) until one is loaded
    picture::FrameState Frame; // Zoom, the selection frame and the drag state

    // Puts a new picture in and shows it; the client size is left as it is.
    void setPicture(picture::Bitmap&& bitmap);

    // The size of the picture view, which fills the client area.
    QSize clientSize() const;
    void setClientSize(int width, int height);
    // Sizes the client area for the current Zoom from the picture's full
    // size; a Zoom other than 100, 50 or 25 leaves it as it is.
    void fitClientToZoom();

    // The frame operations, drawn into the picture's own pixels; each
    // repaints only the strips of the view the outline touched.
    void SetPresetArea(int32_t width, int32_t height);
    void MoveFrame(const picture::Rect& r);
    void DrawFrame();

    // The picture view's mouse events: the left button moves the frame, the
    // right button resizes it, releasing any button ends both drags.
    void Image1MouseDown(QMouseEvent* event);
    void Image1MouseMove(QMouseEvent* event);
    void Image1MouseUp(QMouseEvent* event);

signals:
    // The frame was placed or moved.
    void frameChanged();

protected:
    bool event(QEvent* event) override;
    // The arrow keys move a placed frame; other keys go on as before.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showChanged(const std::vector<picture::Rect>& strips);
    bool reaches(QMouseEvent* event) const;
};
