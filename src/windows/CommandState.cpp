#include "CommandState.h"

#include <QAction>
#include <QLabel>

#include "picture/LargestFrame.h"
#include "picture/Names.h"
#include "picture/Zoom.h"

void CommandState::follow(Follows rule, QAction* item)
{
    if (rule != Follows::Nothing)
        items_.emplace(rule, item);
}

void CommandState::holdWhileReading(QAction* item, Follows rule)
{
    heldWhileReading_.emplace_back(item, rule);
}

void CommandState::enable(Follows rule, bool enabled)
{
    const auto [first, last] = items_.equal_range(rule);
    for (auto it = first; it != last; ++it)
        it->second->setEnabled(enabled);
}

void CommandState::activeFormIs(int documents, DocumentWindow* active)
{
    if (activeForm_ && activeForm_->document == active && activeForm_->documents == documents)
        return;
    activeForm_ = ActiveForm{active, documents};
    followFrameOf(active);
    applyRules(documents, active);
}

void CommandState::followFrameOf(const DocumentWindow* active)
{
    QObject::disconnect(frameFollowed_);
    if (active)
        frameFollowed_ = QObject::connect(active, &DocumentWindow::frameChanged, active,
                                          [this, active] { applyTargetedFrameRule(active); });
}

void CommandState::applyTargetedFrameRule(const DocumentWindow* active)
{
    enable(Follows::TargetedFrame, active && picture::frameTarget(active->frame()));
}

// Without a document only the commands that need one are turned off; the
// area, view, special copy and wallpaper items and the zoom text keep what
// they showed.
void CommandState::applyRules(int documents, const DocumentWindow* active)
{
    savedAsSinceFormChange_ = false;
    applyDocumentRules(documents, active);
    holdForReading(documents > 0 && active && active->isReading());
}

// Nothing may frame, copy, save or show at another scale a picture that has
// not arrived yet.
void CommandState::holdForReading(bool reading)
{
    for (const auto& [item, rule] : heldWhileReading_) {
        if (reading)
            item->setEnabled(false);
        else if (rule == Follows::Nothing)
            item->setEnabled(true);
    }
}

void CommandState::applyDocumentRules(int documents, const DocumentWindow* active)
{
    enable(Follows::OpenDocuments, documents > 0);
    applyTargetedFrameRule(documents > 0 ? active : nullptr);
    if (documents == 0 || !active)
        return;
    enable(Follows::ActiveDocument, true);
    if (picture::zoomIndicator(active->zoom())) {
        showZoom(active->zoom());
    } else {  // a window that never got a picture: both steps stay offered
        zoomText_->clear();
        enable(Follows::Enlarging, true);
        enable(Follows::Reducing, true);
    }
    enable(Follows::Wallpaper, offersWallpaper(*active));
}

void CommandState::showZoom(int32_t zoom)
{
    const auto indicator = picture::zoomIndicator(zoom);
    if (!indicator)
        return;
    zoomText_->setText(QString::fromLatin1(indicator->text.data(), qsizetype(indicator->text.size())));
    enable(Follows::Enlarging, indicator->enlargeEnabled);
    enable(Follows::Reducing, indicator->reduceEnabled);
}

void CommandState::savedAs(const DocumentWindow& active)
{
    savedAsSinceFormChange_ = true;
    enable(Follows::Wallpaper, offersWallpaper(active));
}

// A document is offered as the wallpaper when its file is a bitmap, and,
// whatever its format, when Save As has just written it, until the active
// form changes.
bool CommandState::offersWallpaper(const DocumentWindow& active) const
{
    if (savedAsSinceFormChange_)
        return true;
    const std::optional<std::string> path = active.path();
    return path && picture::IsBitmapName(*path);
}
