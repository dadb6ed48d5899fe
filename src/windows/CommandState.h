#pragma once
// Which commands are offered, and what the zoom text shows, following the
// active document. The rules are applied again whenever the active form
// changes: a document opened, activated or closed, the main window first
// becoming active, the About box coming or going. The main window getting
// the focus back from a file dialog or a message box changes no form, so
// what a command set meanwhile (Save As offering the wallpaper items) holds
// until the next real change. The targeted-frame rule is applied again as
// well whenever the active document's frame changes.
#include <QPointer>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "Commands.h"
#include "DocumentWindow.h"

class QAction;
class QLabel;

class CommandState {
public:
    CommandState() = default;
    CommandState(const CommandState&) = delete;
    CommandState& operator=(const CommandState&) = delete;
    ~CommandState() { QObject::disconnect(frameFollowed_); }

    // The item is enabled and disabled by the rule from now on.
    void follow(Follows rule, QAction* item);
    // The item is off while the active document's picture is read, and then
    // back to its rule (an item that follows none comes back on).
    void holdWhileReading(QAction* item, Follows rule);
    // Where the active document's scale is shown.
    void showZoomIn(QLabel* zoomText) { zoomText_ = zoomText; }

    // The documents open and the active one (null for none) as they are now;
    // the rules are applied again when either differs from the last time.
    void activeFormIs(int documents, DocumentWindow* active);
    // The rules applied again: another form took the focus or gave it back.
    void applyRules(int documents, const DocumentWindow* active);
    // The zoom text and the enlarge and reduce items for a scale from 1 to
    // 100; any other scale leaves them as they are.
    void showZoom(int32_t zoom);
    // Save As wrote the active document to a file under its new name.
    void savedAs(const DocumentWindow& active);

private:
    void applyDocumentRules(int documents, const DocumentWindow* active);
    void holdForReading(bool reading);
    bool offersWallpaper(const DocumentWindow& active) const;
    void followFrameOf(const DocumentWindow* active);
    void applyTargetedFrameRule(const DocumentWindow* active);
    void enable(Follows rule, bool enabled);

    std::multimap<Follows, QAction*> items_;
    std::vector<std::pair<QAction*, Follows>> heldWhileReading_;
    QLabel* zoomText_ = nullptr;

    // The active form when the rules were last applied; none before the first time.
    struct ActiveForm {
        QPointer<DocumentWindow> document;
        int documents = 0;
    };
    std::optional<ActiveForm> activeForm_;
    // Save As wrote the active document since the rules were last applied.
    bool savedAsSinceFormChange_ = false;
    QMetaObject::Connection frameFollowed_;
};
