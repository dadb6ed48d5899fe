#pragma once
// TMDIChild: one document window inside the main frame. It owns its picture,
// its selection frame and its display scale, and keeps their rules: the
// frame's outline is in the picture's pixels exactly while a frame is
// placed, copies and saves never take a pixel of it, and the view always
// shows the current picture's memory. The main window asks; it never
// writes the document's state itself.
#include <QImage>
#include <QMdiSubWindow>
#include <string>
#include <vector>

#include "PictureView.h"
#include "picture/Bitmap.h"
#include "picture/Frame.h"
#include "picture/Rect.h"
#include "picture/StretchCopy.h"

class QKeyEvent;
class QMouseEvent;

class TMDIChild : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget* parent = nullptr);

    // The client area a new document window has.
    static constexpr QSize designClientSize{451, 325};
    // The caption of a pasted document until it is saved.
    static inline const QString NewImageName = QStringLiteral("New Image");

    PictureView* Image1;

    // The document's picture: empty (0 x 0) until one is shown.
    const picture::Bitmap& Picture() const { return picture_; }
    // The selection frame and the state of its mouse drags.
    const picture::FrameState& Frame() const { return frame_; }
    // The display scale in percent: 0 until a picture is shown, then 100, 50 or 25.
    int32_t Zoom() const { return zoom_; }

    // Shows a new picture at 100 %: no frame, the client area at the picture's size.
    void showNewPicture(picture::Bitmap&& bitmap);
    // Shows the picture at another scale, the client area sized for it.
    void setZoom(int32_t zoom);

    // True for a pasted document that has no file yet.
    bool isUntitled() const;
    // The document's file: its caption is the file's full name.
    std::string filePath() const;

    // The size of the picture view, which fills the client area.
    QSize clientSize() const;
    void setClientSize(int width, int height);
    // Sizes the client area for the current Zoom from the picture's full
    // size; a Zoom other than 100, 50 or 25 leaves it as it is.
    void fitClientToZoom();

    // The frame operations, drawn into the picture's own pixels; each
    // repaints only the strips of the view the outline touched.
    void SetPresetArea(int32_t width, int32_t height);
    void MoveFrame(const picture::FrameRect& r);
    void DrawFrame();

    // What the copy commands put on the clipboard, in the display format:
    // the framed region (or the whole picture), and its aspect-converting
    // copy. Neither holds a pixel of the frame's outline, and the frame is
    // shown as before when they return, also when they fail.
    QImage copyWithoutFrame() const;
    QImage aspectCopyWithoutFrame(picture::AspectConversion conversion);
    // Writes the picture without its frame as a BMP or JPEG file by the name.
    void saveWithoutFrame(const std::string& path);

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
    void showChanged(const std::vector<picture::Area>& strips);
    bool reaches(QMouseEvent* event) const;

    picture::Bitmap picture_;
    picture::FrameState frame_;
    int32_t zoom_ = 0;
};
