#pragma once
// TMDIChild: one document window inside the main frame. It owns its
// picture, its display scale and its selection frame, and shows the picture
// stretched over its whole client area.
#include <QMdiSubWindow>

#include "PictureView.h"
#include "picture/Bitmap.h"
#include "picture/Frame.h"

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

protected:
    bool event(QEvent* event) override;
};
