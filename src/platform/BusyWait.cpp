/*
 * Runs work on a separate thread while the interface thread runs a local QEventLoop, so windows
 * keep repainting. Meanwhile an application-wide event filter swallows input and close requests
 * and turns Esc into the shared givenUp flag. A single-shot timer shows a busy cursor and a hint
 * after 300 ms; both are undone on destruction. The worker stores the flag in a thread_local for
 * givenUpHere, queues the loop's quit when done, and its exception is rethrown on the caller's
 * thread.
 */
#include "platform/BusyWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <thread>

namespace platform {

namespace {

// Short waits pass without a readout.
constexpr int readoutDelayMs = 300;

// Set only on a whileBusy worker thread, pointing at that call's flag; every other thread keeps
// nullptr, so givenUpHere is false there.
thread_local const std::atomic<bool>* givenUpOfThisThread = nullptr;

class HeldInput : public QObject {
public:
    explicit HeldInput(std::atomic<bool>& givenUp) : givenUp_(givenUp) { qApp->installEventFilter(this); }
    ~HeldInput() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                givenUp_ = true;
            // The Esc press itself is swallowed too, like every other key press.
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            // Everything else passes on, paint and timer events included, which keeps windows
            // drawing and lets the readout timer fire.
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::atomic<bool>& givenUp_;
};

void showHint(const QString& text)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QStatusTipEvent hint(text);
        // Delivered synchronously to each visible top-level window; the empty text the destructor
        // sends clears the hint line.
        QCoreApplication::sendEvent(window, &hint);
    }
}

class BusyReadout {
public:
    explicit BusyReadout(const QString& text)
    {
        delay_.setSingleShot(true);
        QObject::connect(&delay_, &QTimer::timeout, [this, text] {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            showHint(text);
            shown_ = true;
        });
        delay_.start(readoutDelayMs);
    }
    ~BusyReadout()
    {
        // If the wait ended before the timer fired, nothing was shown and nothing is undone;
        // restoreOverrideCursor must pair with exactly one setOverrideCursor.
        if (!shown_)
            return;
        showHint(QString());
        QGuiApplication::restoreOverrideCursor();
    }
    BusyReadout(const BusyReadout&) = delete;
    BusyReadout& operator=(const BusyReadout&) = delete;

private:
    QTimer delay_;
    bool shown_ = false;
};

}  // namespace

void whileBusy(const QString& readout, const std::function<void(const std::atomic<bool>& givenUp)>& work)
{
    std::atomic<bool> givenUp{false};
    std::exception_ptr failure;
    QEventLoop loop;
    HeldInput held(givenUp);
    BusyReadout busy(readout);
    // Captures the locals by reference, so worker.join() below must run before they leave scope.
    std::thread worker([&] {
        givenUpOfThisThread = &givenUp;
        try {
            work(givenUp);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued on the loop's thread, so even if the work ends before exec starts, the call waits
        // in the queue and ends the loop once it runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The worker may still be returning after posting the quit; the join finishes it before
    // failure is read.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

bool givenUpHere()
{
    return givenUpOfThisThread && *givenUpOfThisThread;
}

}  // namespace platform
