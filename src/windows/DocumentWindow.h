#pragma once
// One document window inside the main window. It owns its file, its
// picture, its selection frame and its display scale, and keeps their
// rules: its caption is its file's full name (or, with no file, the caption
// it was made with); the frame's outline is in the picture's pixels exactly
// while a frame is placed; copies and saves never take a pixel of it; and
// the view always shows the current picture's memory. The main window
// asks; it never writes the document's state itself.
#include <QImage>
#include <QMdiSubWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PictureReading.h"
#include "PictureView.h"
#include "picture/Bitmap.h"
#include "picture/FileStamp.h"
#include "picture/Frame.h"
#include "picture/Rect.h"
#include "picture/StretchCopy.h"

class QKeyEvent;
class QMouseEvent;

class DocumentWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // The caption of a pasted document until it is saved.
    static inline const QString newImageCaption = QStringLiteral("New Image");
    // The client area a new document window has.
    static constexpr QSize initialClientSize{451, 325};

    // A document of the file, or, with none, of a picture not saved yet.
    explicit DocumentWindow(std::optional<QString> file, const QString& untitledCaption = newImageCaption,
                            QWidget* parent = nullptr);

    // The document's file; none for a pasted picture until it is saved.
    const std::optional<QString>& file() const { return file_; }
    // The file's name as the file system takes it.
    std::optional<std::string> path() const;
    // The document's file from now on (Save As wrote it there), and its caption.
    void setFile(const QString& file);

    PictureView* view() const { return view_; }
    // The document's picture: empty (0 x 0) until one is shown.
    const picture::Bitmap& picture() const { return picture_; }
    // The selection frame and the state of its mouse drags.
    const picture::FrameState& frame() const { return frame_; }
    // The display scale in percent: 0 until a picture is shown, then 100, 50,
    // 25 or the scale that shows the whole picture.
    int32_t zoom() const { return zoom_; }

    // Shows a new picture at 100 %: no frame, the client area at the picture's
    // size. readFrom is the file it was read from, as it was before the
    // reading; a pasted picture has none.
    void showNewPicture(picture::Bitmap&& bitmap, const std::optional<picture::FileStamp>& readFrom = {});
    // Reads the file's picture on threads of its own (PictureReading.h);
    // meanwhile the document says that it is loading, shows a preview where
    // the file offers one, and has no picture. finished gets what the read
    // gave; closing the document cancels the read and calls nothing.
    void readPicture(const std::string& path, int32_t screenLongSide, const PictureReading::ControlMaker& makeControl,
                     std::function<void(PictureReading::Outcome&&)> finished);
    // The same for a picture another program offers: `take` brings it in on
    // a thread of its own; no preview, and no share of it to count.
    void takeInPicture(PictureReading::WholeRead take, const PictureReading::ControlMaker& makeControl,
                       std::function<void(PictureReading::Outcome&&)> finished);
    bool isReading() const { return reading_ != nullptr; }
    // What the readout says while the picture is read: its progress, and
    // whether a preview shows.
    QString readingText() const;

    // Shows the picture at another scale, the client area sized for it.
    void setZoom(int32_t zoom);

    // The size of the picture view, which fills the client area, in logical
    // pixels; the picture itself is sized in device pixels (PictureView).
    QSize clientSize() const;
    void setClientSize(int width, int height);
    // Sizes the client area for the current zoom from the picture's full
    // size; a window without a picture is left as it is.
    void fitClientToZoom();
    // The largest scale up to 100 % at which the whole picture fits a client
    // area of the size.
    int32_t wholePictureZoom(QSize clientArea) const;

    // The frame operations, drawn into the picture's own pixels; each
    // repaints only the strips of the view the outline touched.
    void placePresetFrame(int32_t width, int32_t height);
    void moveFrame(const picture::FrameRect& r);
    // The frame becomes the largest of its target's shape the picture holds;
    // nothing without a frame.
    void placeLargestFrame();
    // Draws the frame's outline once more, which takes it off the picture.
    void drawFrame();
    // Outlines each monitor's part over the picture while the frame is the
    // real-size whole-desktop frame (again after the bezel gaps change).
    void showMonitorOutlines();
    // Where the frame's centre shows on the picture view (logical pixels), at the zoom.
    QPoint frameCentreOnView() const;

    // What the copy commands put on the clipboard, in the display format:
    // the framed region (or the whole picture), and its aspect-converting
    // copy. Neither holds a pixel of the frame's outline, and the frame is
    // shown as before when they return, also when they fail.
    QImage copyWithoutFrame() const;
    QImage stretchedCopyWithoutFrame(picture::AspectConversion conversion);
    // The framed region resampled to the frame's target size; none without
    // a frame.
    std::optional<QImage> copyAtTargetSize();
    // Writes the picture without its frame to the file by the name, in the
    // format the name says.
    void saveWithoutFrame(const std::string& path);
    // True while the document's file holds exactly its picture: the picture
    // was read from it or last written to it, and the file has not been
    // changed or replaced since. Nothing in the program changes a shown
    // picture (the frame's outline is never saved).
    bool pictureIsInFile() const;

signals:
    // The frame was placed or moved.
    void frameChanged();
    // The read of the picture went on, showed a preview, or ended.
    void readingChanged();

protected:
    bool event(QEvent* event) override;
    // The arrow keys move a placed frame; other keys go on as before.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The picture view's mouse events: the left button moves the frame, the
    // right button resizes it, releasing any button ends both drags.
    void viewMousePressed(QMouseEvent* event);
    void viewMouseMoved(QMouseEvent* event);
    void viewMouseReleased(QMouseEvent* event);
    void showChanged(const std::vector<picture::Area>& strips);
    void fitAroundView();
    bool reaches(QMouseEvent* event) const;
    void showPreview(picture::PicturePreview&& preview);
    PictureReading::Callbacks readingCallbacks(std::function<void(PictureReading::Outcome&&)> finished);
    void startReading(std::unique_ptr<PictureReading> reading);
    void endReading();

    PictureView* view_;
    std::optional<QString> file_;
    picture::Bitmap picture_;
    // The file picture_ was read from or last written to, as it was then.
    std::optional<picture::FileStamp> pictureFile_;
    picture::FrameState frame_;
    int32_t zoom_ = 0;
    // While the picture is read: the reading, its progress, and a preview
    // shown in the picture's place (never framed or copied).
    std::unique_ptr<PictureReading> reading_;
    int readPercent_ = 0;
    picture::Bitmap preview_;
};
