#include "DocumentWindow.h"

#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>

#include "FrameKeys.h"
#include "MonitorOutlines.h"
#include "QtRects.h"
#include "picture/FrameDrawing.h"
#include "picture/FrameGeometry.h"
#include "picture/LargestFrame.h"
#include "picture/PictureFiles.h"
#include "picture/Resample.h"
#include "picture/Zoom.h"
#include "platform/ClipboardImage.h"

namespace {

const char* const pictureHint = QT_TRANSLATE_NOOP(
    "DocumentWindow",
    "範囲設定後、左ボタンドラッグで範囲移動、右ボタンを左右にドラッグで範囲のサイズ変更（縦横比固定）");
// The tooltip adds the keys, which came after the hint.
const char* const loadingText = QT_TRANSLATE_NOOP("DocumentWindow", "読み込み中");
const char* const previewText = QT_TRANSLATE_NOOP("DocumentWindow", "ﾌﾟﾚﾋﾞｭｰ");
const char* const arrowKeysHint =
    QT_TRANSLATE_NOOP("DocumentWindow", "矢印キーでも範囲移動（1画素ずつ、Shiftキーを押しながらで10画素ずつ）");

// A fixed frame with a system menu, minimise and close, and no maximise.
constexpr Qt::WindowFlags childFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

std::optional<picture::MouseButton> frameButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return picture::MouseButton::Left;
    case Qt::RightButton: return picture::MouseButton::Right;
    case Qt::MiddleButton: return picture::MouseButton::Middle;
    default: return std::nullopt;
    }
}

// Where the pointer is on the view, in logical pixels, as the widgets count.
QPoint pointerOf(QMouseEvent* event)
{
    return event->position().toPoint();
}

}  // namespace

DocumentWindow::DocumentWindow(std::optional<QString> file, const QString& untitledCaption, QWidget* parent)
    : QMdiSubWindow(parent, childFlags), view_(new PictureView)
{
    setAttribute(Qt::WA_DeleteOnClose);  // closing frees the window and its picture
    if (file)
        setFile(*file);
    else
        setWindowTitle(untitledCaption);
    view_->setToolTip(tr(pictureHint) + QLatin1Char('\n') + tr(arrowKeysHint));
    view_->setStatusTip(tr(pictureHint));
    setWidget(view_);
    view_->showBitmap(&picture_);
    setClientSize(initialClientSize.width(), initialClientSize.height());
    connect(view_, &PictureView::mouseDown, this, &DocumentWindow::viewMousePressed);
    connect(view_, &PictureView::mouseMove, this, &DocumentWindow::viewMouseMoved);
    connect(view_, &PictureView::mouseUp, this, &DocumentWindow::viewMouseReleased);
}

void DocumentWindow::showNewPicture(picture::Bitmap&& bitmap, const std::optional<picture::FileStamp>& readFrom)
{
    picture_ = std::move(bitmap);
    pictureFile_ = readFrom;
    frame_ = picture::FrameState{};
    view_->showBitmap(&picture_);  // the view reads the new picture's memory
    showMonitorOutlines();
    setZoom(100);
}

void DocumentWindow::readPicture(const std::string& path, int32_t screenLongSide,
                                 const PictureReading::ControlMaker& makeControl,
                                 std::function<void(PictureReading::Outcome&&)> finished)
{
    startReading(PictureReading::ofFile(path, screenLongSide, makeControl, readingCallbacks(std::move(finished))));
}

void DocumentWindow::takeInPicture(PictureReading::WholeRead take, const PictureReading::ControlMaker& makeControl,
                                   std::function<void(PictureReading::Outcome&&)> finished)
{
    startReading(std::make_unique<PictureReading>(std::move(take), PictureReading::PreviewRead(), makeControl,
                                                  readingCallbacks(std::move(finished))));
}

PictureReading::Callbacks DocumentWindow::readingCallbacks(std::function<void(PictureReading::Outcome&&)> finished)
{
    return {
        .preview = [this](picture::PicturePreview&& preview) { showPreview(std::move(preview)); },
        .progress =
            [this](int percent) {
                readPercent_ = percent;
                emit readingChanged();
            },
        .finished =
            [this, finished = std::move(finished)](PictureReading::Outcome&& outcome) {
                endReading();
                finished(std::move(outcome));
            },
    };
}

void DocumentWindow::startReading(std::unique_ptr<PictureReading> reading)
{
    view_->setPlaceholder(tr(loadingText));
    reading_ = std::move(reading);
    emit readingChanged();
}

QString DocumentWindow::readingText() const
{
    if (!reading_)
        return {};
    if (!reading_->countsShare())
        return tr(loadingText);
    const QString progress = QStringLiteral("%1 %2%").arg(tr(loadingText)).arg(readPercent_);
    return preview_.empty() ? progress : tr(previewText) + QLatin1Char(' ') + progress;
}

// The preview fills the client area the whole picture will have at 100 %.
void DocumentWindow::showPreview(picture::PicturePreview&& preview)
{
    preview_ = std::move(preview.picture);
    view_->showBitmap(&preview_);
    setClientSize(preview.fullWidth, preview.fullHeight);
    emit readingChanged();
}

// The reading is let go once its callback has returned.
void DocumentWindow::endReading()
{
    reading_.release()->deleteLater();
    view_->setPlaceholder(QString());
    view_->showBitmap(&picture_);
    preview_ = picture::Bitmap();
    emit readingChanged();
}

void DocumentWindow::setZoom(int32_t zoom)
{
    zoom_ = zoom;
    fitClientToZoom();
}

std::optional<std::string> DocumentWindow::path() const
{
    if (!file_)
        return std::nullopt;
    return QFile::encodeName(*file_).toStdString();
}

void DocumentWindow::setFile(const QString& file)
{
    file_ = file;
    setWindowTitle(file);
}

QSize DocumentWindow::clientSize() const
{
    return view_->size();
}

void DocumentWindow::setClientSize(int width, int height)
{
    view_->setFixedSize(width, height);
    fitAroundView();
}

void DocumentWindow::fitAroundView()
{
    adjustSize();
    // The view grew before its window did, so Qt only marked what the old
    // window showed; the view paints every pixel itself, so it asks again.
    view_->update();
}

void DocumentWindow::fitClientToZoom()
{
    if (const auto size = picture::displaySize(zoom_, picture::sizeOf(picture_))) {
        view_->setDisplaySize({size->width, size->height});
        fitAroundView();
    }
}

int32_t DocumentWindow::wholePictureZoom(QSize clientArea) const
{
    const QSize devicePixels = (QSizeF(clientArea) * view_->devicePixelRatioF()).toSize();
    return picture::wholePictureZoom(picture::sizeOf(picture_), {devicePixels.width(), devicePixels.height()});
}

void DocumentWindow::placePresetFrame(int32_t width, int32_t height)
{
    showChanged(picture::SetPresetArea(frame_, picture_, width, height));
    emit frameChanged();
}

void DocumentWindow::moveFrame(const picture::FrameRect& r)
{
    showChanged(picture::MoveFrame(frame_, picture_, r));
    emit frameChanged();
}

void DocumentWindow::placeLargestFrame()
{
    if (!frame_.HasSelection)
        return;
    showChanged(picture::SetLargestFrame(frame_, picture_));
    emit frameChanged();
}

void DocumentWindow::drawFrame()
{
    showChanged(picture::DrawFrame(frame_, picture_));
}

QPoint DocumentWindow::frameCentreOnView() const
{
    const QPoint centre = toQRect(frame_.Selection).center();
    auto onView = [this](int at) { return int(int64_t(at) * zoom_ / 100); };
    return view_->logicalPoint({onView(centre.x()), onView(centre.y())});
}

void DocumentWindow::showChanged(const std::vector<picture::Area>& strips)
{
    for (const picture::Area& strip : strips)
        view_->pictureChanged(toQRect(strip));
    showMonitorOutlines();
}

void DocumentWindow::showMonitorOutlines()
{
    view_->showOutlines(realSizeFrameParts(frame_));
}

// The outline is taken out of the copy as it is made, and the picture is
// left alone: the cost is the framed pixels, not the frame's rows twice over.
QImage DocumentWindow::copyWithoutFrame() const
{
    return platform::toClipboardImage(picture_, frame_);
}

// The outline is erased and drawn back in the picture's memory, which the
// view shows; both happen before the next paint, so the view never shows
// the frame missing.
QImage DocumentWindow::stretchedCopyWithoutFrame(picture::AspectConversion conversion)
{
    picture::FrameErased erased(frame_, picture_);
    return platform::toClipboardImage(picture::aspectCopy(picture_, frame_, conversion));
}

std::optional<QImage> DocumentWindow::copyAtTargetSize()
{
    const std::optional<picture::FramePreset> target = picture::frameTarget(frame_);
    if (!target)
        return std::nullopt;
    picture::FrameErased erased(frame_, picture_);
    return platform::toClipboardImage(picture::resampledCopy(picture_, frame_, *target));
}

void DocumentWindow::saveWithoutFrame(const std::string& path)
{
    picture::FrameErased erased(frame_, picture_);
    picture::savePictureFile(path, picture_);
    pictureFile_ = picture::fileStampOf(path);
}

// A picture without pixels is never in a file: saving it is refused.
bool DocumentWindow::pictureIsInFile() const
{
    if (picture_.empty() || !pictureFile_)
        return false;
    const std::optional<std::string> file = path();
    return file && picture::fileStampOf(*file) == pictureFile_;
}

// While the left button holds a move drag the view keeps the pointer, as a
// captured mouse would; otherwise the pointer reaches the frame only where
// the view can be seen (not where the MDI area or another window hides it).
// Qt delivers every event of a held button to the view, so a right drag
// taken off the view is ignored there until the pointer comes back.
bool DocumentWindow::reaches(QMouseEvent* event) const
{
    return frame_.Moving || view_->visibleRegion().contains(pointerOf(event));
}

void DocumentWindow::viewMousePressed(QMouseEvent* event)
{
    const auto button = frameButton(event->button());
    if (!button || !reaches(event))
        return;
    const QPoint at = view_->pointerInDevicePixels(*event);
    picture::frameMouseDown(frame_, *button, at.x(), at.y());
}

void DocumentWindow::viewMouseMoved(QMouseEvent* event)
{
    if (!reaches(event))
        return;
    const QPoint at = view_->pointerInDevicePixels(*event);
    if (const auto r = picture::frameMouseMove(frame_, zoom_, at.x(), at.y(), picture::sizeOf(picture_)))
        moveFrame(*r);
}

// Any release ends both drags, wherever the pointer is: a resize drag whose
// button went up outside the view ends too, rather than going on resizing
// with no button held when the pointer comes back.
void DocumentWindow::viewMouseReleased(QMouseEvent*)
{
    picture::frameMouseUp(frame_);
}

void DocumentWindow::keyPressEvent(QKeyEvent* event)
{
    if (reading_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();  // which cancels the read
        return;
    }
    if (const auto key = frameKeyOf(*event))
        if (const auto r = picture::frameKeyStep(frame_, key->arrow, key->tenfold, picture::sizeOf(picture_)))
            return moveFrame(*r);
    QMdiSubWindow::keyPressEvent(event);
}

// The frame's margins are only known inside the MDI area: the frame is
// fitted around the client area again once the window lands there.
bool DocumentWindow::event(QEvent* event)
{
    const bool handled = QMdiSubWindow::event(event);
    if (event->type() == QEvent::ParentChange)
        adjustSize();
    // On a screen of another scale factor the picture keeps its device pixels.
    if (event->type() == QEvent::ScreenChangeInternal)
        fitClientToZoom();
    return handled;
}
