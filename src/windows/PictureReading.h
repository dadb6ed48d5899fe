#pragma once
// A picture read on threads of its own, so that the window keeps answering
// while a big photo arrives: the whole picture, and beside it a reduced
// preview where the file offers a quick one. What the threads find
// comes back on the thread that started the reading, through the callbacks;
// a cancelled reading (or one destroyed, which cancels it) calls none of
// them, and its threads stop at their next step and free what they hold.
#include <QObject>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "picture/Bitmap.h"
#include "picture/PicturePreview.h"
#include "picture/ReadControl.h"

class PictureReading : public QObject {
    Q_OBJECT
public:
    // The whole picture, or what reading it raised.
    using Outcome = std::variant<picture::Bitmap, std::exception_ptr>;
    struct Callbacks {
        std::function<void(picture::PicturePreview&&)> preview;
        std::function<void(int percent)> progress;
        std::function<void(Outcome&&)> finished;
    };
    // Makes the controls the reading runs under, one for the whole picture
    // and then one for the preview; tests make slow ones.
    using ControlMaker = std::function<std::shared_ptr<picture::ReadControl>()>;
    // The reads, each on its thread under its control: nothing when cancelled.
    using WholeRead = std::function<std::optional<picture::Bitmap>(picture::ReadControl&)>;
    using PreviewRead = std::function<std::optional<picture::PicturePreview>(picture::ReadControl&)>;

    // A picture file, with the preview made for a screen of that longer side.
    static std::unique_ptr<PictureReading> ofFile(const std::string& path, int32_t screenLongSide,
                                                  const ControlMaker& makeControl, Callbacks callbacks);
    // Any read; without a preview when previewRead is empty.
    PictureReading(WholeRead wholeRead, PreviewRead previewRead, const ControlMaker& makeControl,
                   Callbacks callbacks, QObject* parent = nullptr);
    ~PictureReading() override;

    void cancel();
    // The share of the file read so far, 0 to 100.
    int percent() const;
    // Whether percent() counts anything: a file's read does; a read from
    // elsewhere (another program's picture) has no size to count against.
    bool countsShare() const { return countsShare_; }

private:
    void readWhole(WholeRead wholeRead);
    void readPreview(PreviewRead previewRead);
    void deliver(const std::function<void()>& delivery);

    std::shared_ptr<picture::ReadControl> control_;
    std::shared_ptr<picture::ReadControl> previewControl_;
    Callbacks callbacks_;
    QTimer progressTimer_;
    bool finished_ = false;
    bool countsShare_ = false;
};
