// The cost of one frame drag event in a document window: the pointer move
// sent to the picture view, the frame erased, moved and drawn in the
// picture's pixels, and the view's repaint of the strips it touched, on a
// 1-megapixel and a 64-megapixel picture at 100 % and at 25 %, offscreen.
// Then the same for one arrow-key step, the key sent to the document window.
// Prints medians and the ratio of the large picture to the small one at each
// scale; never passes or fails.
//
// Goal: the ratio is at most 1.5 for a drag event and 1.2 for a key step; a
// frame step costs in proportion to the frame's outline, never to the
// picture's area.
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "windows/DocumentWindow.h"
#include "windows/MainWindow.h"
#include "picture/Bitmap.h"

namespace {

constexpr int runs = 25;
constexpr int eventsPerRun = 100;

// Counts what the view really painted, so the figures are known to include
// the repaint.
struct PaintCounter : QObject {
    long long paints = 0;
    long long paintedPixels = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                paintedPixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

picture::Bitmap filledPicture(int32_t side)
{
    picture::Bitmap bitmap(side, side, 24);
    for (int32_t y = 0; y < side; ++y) {
        uint8_t* p = bitmap.row(y);
        for (int32_t x = 0; x < side; ++x, p += 3) {
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
        }
    }
    return bitmap;
}

void sendMouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, view->mapTo(view->window(), at), view->mapToGlobal(at), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// How each step is given: a pointer move with the left button held, or an
// arrow key.
enum class Step { Drag, Key };

// A document window with an 800 x 600 frame, scrolled so the frame is in
// sight, and for drags the left button held on the picture.
class Dragged {
public:
    Dragged(MainWindow& mainWindow, int32_t side, int reductions, Step step) : mainWindow_(mainWindow), step_(step)
    {
        doc_ = mainWindow.addDocument(QStringLiteral("/bench/picture.bmp"));
        mainWindow.showNewPicture(*doc_, filledPicture(side));
        for (int i = 0; i < reductions; ++i)
            mainWindow.runCommand(Command::Reduce);
        doc_->placePresetFrame(800, 600);
        const int scale = 100 / doc_->zoom();
        const QPoint frameOnView(doc_->frame().Selection.Left / scale, doc_->frame().Selection.Top / scale);
        doc_->move(-doc_->view()->mapTo(doc_, frameOnView) + QPoint(60, 60));
        QCoreApplication::processEvents();
        start_ = frameOnView + QPoint(100, 100);
        view()->installEventFilter(&counter_);
        if (step_ == Step::Drag)
            sendMouse(view(), QEvent::MouseButtonPress, start_, Qt::LeftButton, Qt::LeftButton);
    }
    ~Dragged()
    {
        if (step_ == Step::Drag)
            sendMouse(view(), QEvent::MouseButtonRelease, start_, Qt::LeftButton, Qt::NoButton);
        view()->removeEventFilter(&counter_);
        doc_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Microseconds an event over one run: each event moves the pointer one
    // display pixel or the frame one picture pixel, alternately right and
    // left, and the window system's repaint runs.
    double run()
    {
        const auto began = std::chrono::steady_clock::now();
        for (int i = 0; i < eventsPerRun; ++i) {
            if (step_ == Step::Drag) {
                sendMouse(view(), QEvent::MouseMove, start_ + QPoint(right_ ? 1 : 0, 0), Qt::NoButton, Qt::LeftButton);
            } else {
                QKeyEvent key(QEvent::KeyPress, right_ ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
                QCoreApplication::sendEvent(doc_, &key);
            }
            right_ = !right_;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }
        events_ += eventsPerRun;
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - began;
        return took.count() / eventsPerRun;
    }
    double paintsPerEvent() const { return double(counter_.paints) / events_; }
    double pixelsPerEvent() const { return double(counter_.paintedPixels) / events_; }

private:
    PictureView* view() const { return doc_->view(); }

    MainWindow& mainWindow_;
    Step step_;
    DocumentWindow* doc_;
    QPoint start_;
    bool right_ = true;
    long long events_ = 0;
    PaintCounter counter_;
};

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One main window for each picture, so the runs can alternate and both
    // see the same load of the machine.
    MainWindow smallForm(platform::realOutside()), largeForm(platform::realOutside());
    for (MainWindow* mainWindow : {&smallForm, &largeForm}) {
        mainWindow->resize(1280, 1024);
        mainWindow->show();
    }
    QCoreApplication::processEvents();

    const struct {
        Step step;
        const char* what;
        const char* goal;
    } kinds[] = {
        {Step::Drag, "one drag event (pointer move, frame erased and drawn, touched strips repainted)", "1.5"},
        {Step::Key, "one arrow-key step (key press, frame erased and drawn, touched strips repainted)", "1.2"},
    };
    for (const auto& kind : kinds) {
        std::printf("%s, 800 x 600 frame,\n"
                    "24-bit pictures 1024 x 1024 (1 MP) and 8192 x 8192 (64 MP); %d alternating runs of %d events, "
                    "medians\n",
                    kind.what, runs, eventsPerRun);
        for (int reductions : {0, 2}) {
            Dragged small(smallForm, 1024, reductions, kind.step), large(largeForm, 8192, reductions, kind.step);
            std::vector<double> smallTimes, largeTimes;
            for (int i = 0; i < runs; ++i) {
                smallTimes.push_back(small.run());
                largeTimes.push_back(large.run());
            }
            const double smallMedian = median(smallTimes), largeMedian = median(largeTimes);
            std::printf("at %3d %%:  1 MP %7.1f us (%.1f paints, %.0f view pixels an event)   "
                        "64 MP %7.1f us (%.1f paints, %.0f view pixels)   ratio 64 MP / 1 MP %.2f (goal <= %s)\n",
                        reductions == 0 ? 100 : 25, smallMedian, small.paintsPerEvent(), small.pixelsPerEvent(),
                        largeMedian, large.paintsPerEvent(), large.pixelsPerEvent(), largeMedian / smallMedian,
                        kind.goal);
        }
    }
    return 0;
}
