/*
 * Runs a whole read and, when one is given, a preview read on detached threads, each under its own
 * control from the ControlMaker. Their results return as queued calls run on the application
 * object's thread. Each delivery passes through deliver, which drops it once the whole read's
 * control is cancelled. The whole picture's arrival sets finished_, cancels the preview control
 * and stops the progress timer, so a preview that lands later is dropped. Until then the timer
 * reports percent() every 100 ms, and cancel, also run by the destructor, cancels both controls
 * and stops the timer.
 */
#include "PictureReading.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <thread>

#include "picture/PictureFiles.h"

namespace {

constexpr int progressIntervalMs = 100;

}  // namespace

std::unique_ptr<PictureReading> PictureReading::ofFile(const std::string& path, int32_t screenLongSide,
                                                       const ControlMaker& makeControl, Callbacks callbacks)
{
    // The path is captured by value, so each thread holds its own copy rather than the caller's
    // string.
    auto reading = std::make_unique<PictureReading>(
        [path](picture::ReadControl& control) { return picture::openPictureFile(path, control); },
        [path, screenLongSide](picture::ReadControl& control) {
            return picture::previewOfPictureFile(path, screenLongSide, control);
        },
        makeControl, std::move(callbacks));
    // Only readings made from a file say that percent() counts something; readings built directly
    // keep countsShare_ false.
    reading->countsShare_ = true;
    return reading;
}

PictureReading::PictureReading(WholeRead wholeRead, PreviewRead previewRead, const ControlMaker& makeControl,
                               Callbacks callbacks, QObject* parent)
    : QObject(parent), control_(makeControl()), previewControl_(makeControl()), callbacks_(std::move(callbacks))
{
    readWhole(std::move(wholeRead));
    if (previewRead)
        readPreview(std::move(previewRead));
    progressTimer_.setInterval(progressIntervalMs);
    // The timer is a member, so it is destroyed with this object and its lambda never runs after
    // it.
    connect(&progressTimer_, &QTimer::timeout, this, [this] { callbacks_.progress(percent()); });
    progressTimer_.start();
}

// The threads share their control, and so outlive this object safely; they
// give their results to this thread, where the pointer says whether the
// reading is still wanted.
void PictureReading::readWhole(WholeRead wholeRead)
{
    const QPointer<PictureReading> self(this);
    std::thread([self, wholeRead = std::move(wholeRead), control = control_, this] {
        Outcome outcome;
        try {
            std::optional<picture::Bitmap> picture = wholeRead(*control);
            // An empty result is a read that gave up, so nothing is delivered, not even an error.
            if (!picture)
                return;
            outcome = std::move(*picture);
        } catch (...) {
            // A throw becomes the outcome, so finished receives the error on the main thread
            // instead of the exception leaving the thread.
            outcome = std::current_exception();
        }
        // Checked again after the read: a cancel during it drops even a complete picture or an
        // error.
        if (control->cancelled())
            return;
        auto shared = std::make_shared<Outcome>(std::move(outcome));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, shared, this] {
                // self is null once this object is gone, and this is only used after that check.
                if (self)
                    deliver([&] {
                        finished_ = true;
                        previewControl_->cancel();  // the whole picture is here: no preview is wanted
                        progressTimer_.stop();
                        callbacks_.finished(std::move(*shared));
                    });
            },
            Qt::QueuedConnection);
    }).detach();
}

void PictureReading::readPreview(PreviewRead previewRead)
{
    const QPointer<PictureReading> self(this);
    std::thread([self, previewRead = std::move(previewRead), control = previewControl_, this] {
        std::optional<picture::PicturePreview> preview = previewRead(*control);
        if (!preview || control->cancelled())
            return;
        auto shared = std::make_shared<picture::PicturePreview>(std::move(*preview));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, shared, this] {
                // A preview arriving after the whole picture is dropped.
                if (self && !finished_)
                    deliver([&] { callbacks_.preview(std::move(*shared)); });
            },
            Qt::QueuedConnection);
    }).detach();
}

PictureReading::~PictureReading()
{
    // The detached threads stop at their next step and free their controls when they return.
    cancel();
}

void PictureReading::cancel()
{
    control_->cancel();
    previewControl_->cancel();
    progressTimer_.stop();
}

int PictureReading::percent() const
{
    // Flooring means 0.999 gives 99, so 100 shows only when the count is complete.
    return int(std::floor(control_->progress() * 100));
}

void PictureReading::deliver(const std::function<void()>& delivery)
{
    // Only the whole read's control is checked, so a preview control cancelled by finishing does
    // not block the finished delivery.
    if (!control_->cancelled())
        delivery();
}
