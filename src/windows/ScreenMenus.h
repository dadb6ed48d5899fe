#pragma once
// The Area menu's frames for today's screens, two submenus after the presets:
// every monitor connected now, at its size in device pixels (and the whole
// desktop when several make it up), and the sizes current screens come in.
#include <QObject>
#include <cstddef>
#include <functional>

#include "picture/ScreenSizes.h"

class QAction;
class QMenu;
class QScreen;

class ScreenMenus : public QObject {
    Q_OBJECT
public:
    using Place = std::function<void(picture::FramePreset size)>;
    using Pick = std::function<void(size_t monitor)>;

    // Adds both submenus at the end of area. Their items place a frame of
    // their size through place, and are enabled exactly when the action like
    // is, which follows the command state of the other Area items.
    ScreenMenus(QMenu* area, QAction* like, Place place);

    QMenu* currentScreens() const { return currentScreens_; }
    QMenu* wideScreens() const { return wideScreens_; }

    // Lists the monitors connected now; runs each time the submenu opens and
    // when a monitor comes, goes or changes.
    void listCurrentScreens();

    // Lists the same monitors in menu as well, item n picking monitor n (an
    // index into QGuiApplication::screens()); the menu's own state is left
    // to its owner.
    void listMonitorsIn(QMenu* menu, Pick pick);

    // What the bezel item (after the real-size item, while monitors touch)
    // runs: it asks for the gaps between them whether or not a document is open.
    void onBezelItem(std::function<void()> askBezels);

private:
    QAction* addSizeItem(QMenu* menu, picture::FramePreset size, const QString& caption, const QString& hint);
    void addRealSizeItem();
    void addBezelItem(bool monitorsTouch);
    void followLike();
    void watch(QScreen* screen);

    QMenu* currentScreens_;
    QMenu* wideScreens_;
    QAction* like_;
    Place place_;
    QAction* realSize_ = nullptr;
    bool realSizeOffered_ = false;
    QMenu* monitorMenu_ = nullptr;
    Pick pick_;
    QAction* bezels_ = nullptr;
    std::function<void()> askBezels_;
};

