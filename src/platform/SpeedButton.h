#pragma once
// A flat toolbar button that runs a menu item's command and follows its
// enabled state, with a tooltip of its own (the short hint) and no status
// text. A glyph strip holds the normal image and, to its right, the image
// shown while the button is disabled.
#include <QToolButton>

class QAction;

namespace platform {

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    SpeedButton(QWidget* parent, QAction* command);

    // strip: two square images side by side, normal then disabled.
    void setGlyph(const QPixmap& strip);
};

}  // namespace platform
