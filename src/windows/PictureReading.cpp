#include "PictureReading.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <thread>

#include "picture/PictureFiles.h"

namespace {

constexpr int progressIntervalMs = 100;

}  // namespace

PictureReading::PictureReading(const std::string& path, int32_t screenLongSide, const ControlMaker& makeControl,
                               Callbacks callbacks, QObject* parent)
    : QObject(parent), control_(makeControl()), previewControl_(makeControl()), callbacks_(std::move(callbacks))
{
    // The threads share the control, and so outlive this object safely; they
    // give their results to this thread, where the pointer says whether the
    // reading is still wanted.
    const QPointer<PictureReading> self(this);
    std::thread([self, path, control = control_, this] {
        Outcome outcome;
        try {
            std::optional<picture::Bitmap> picture = picture::openPictureFile(path, *control);
            if (!picture)
                return;
            outcome = std::move(*picture);
        } catch (...) {
            outcome = std::current_exception();
        }
        if (control->cancelled())
            return;
        auto shared = std::make_shared<Outcome>(std::move(outcome));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, shared, this] {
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
    std::thread([self, path, screenLongSide, control = previewControl_, this] {
        std::optional<picture::PicturePreview> preview =
            picture::previewOfPictureFile(path, screenLongSide, *control);
        if (!preview || control->cancelled())
            return;
        auto shared = std::make_shared<picture::PicturePreview>(std::move(*preview));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, shared, this] {
                if (self && !finished_)
                    deliver([&] { callbacks_.preview(std::move(*shared)); });
            },
            Qt::QueuedConnection);
    }).detach();
    progressTimer_.setInterval(progressIntervalMs);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { callbacks_.progress(percent()); });
    progressTimer_.start();
}

PictureReading::~PictureReading()
{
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
    return int(std::floor(control_->progress() * 100));
}

void PictureReading::deliver(const std::function<void()>& delivery)
{
    if (!control_->cancelled())
        delivery();
}
