/*
 * Wires a tool button to a QAction: a click triggers it, its enabled state drives the button's,
 * and setGlyph cuts a strip into the icon's images.
 */
#include "platform/SpeedButton.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

namespace platform {

SpeedButton::SpeedButton(QWidget* parent, QAction* command) : QToolButton(parent)
{
    setAutoRaise(false);  // raised like a desktop speed button, so adjacent captions stay apart
    setFocusPolicy(Qt::NoFocus);
    // Copies the current state once, since enabledChanged reports only later changes.
    setEnabled(command->isEnabled());
    connect(this, &QToolButton::clicked, command, &QAction::trigger);
    connect(command, &QAction::enabledChanged, this, &QWidget::setEnabled);
}

void SpeedButton::setGlyph(const QPixmap& strip)
{
    const int side = strip.height();
    QIcon icon;
    // For a strip 16 pixels high, columns 0–15 are the normal image and 16–31 the disabled one.
    icon.addPixmap(strip.copy(0, 0, side, side), QIcon::Normal);
    icon.addPixmap(strip.copy(side, 0, side, side), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(side, side));
}

}  // namespace platform
