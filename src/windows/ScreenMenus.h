#pragma once
// The Area menu's frames for today's screens, two submenus after the presets:
// every monitor connected now, at its size in device pixels (and the whole
// desktop when several make it up), and the sizes current screens come in.
#include <QObject>
#include <functional>

#include "picture/ScreenSizes.h"

class QAction;
class QMenu;
class QScreen;

class ScreenMenus : public QObject {
    Q_OBJECT
public:
    using Place = std::function<void(picture::FramePreset size)>;

    // Adds both submenus at the end of area. Their items place a frame of
    // their size through place, and are enabled exactly when the action like
    // is, which follows the command state of the other Area items.
    ScreenMenus(QMenu* area, QAction* like, Place place);

    QMenu* currentScreens() const { return currentScreens_; }
    QMenu* wideScreens() const { return wideScreens_; }

    // Lists the monitors connected now; runs each time the submenu opens and
    // when a monitor comes, goes or changes.
    void listCurrentScreens();

private:
    QAction* addSizeItem(QMenu* menu, picture::FramePreset size, const QString& caption, const QString& hint);
    void watch(QScreen* screen);

    QMenu* currentScreens_;
    QMenu* wideScreens_;
    QAction* like_;
    Place place_;
};

// A monitor's place and size in device pixels, whatever Qt's scaling: a
// 2560 x 1440 monitor is 2560 x 1440 at 100, 150 or 200 %.
picture::ScreenArea deviceArea(const QScreen& screen);
