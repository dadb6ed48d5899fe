/*
 * Builds the real Outside from the platform's functions. All wallpaper work runs through
 * whileBusy, so it happens off the interface thread behind a readout that Esc can cancel. The
 * desktop's settings are opened only when a call first needs them. The spanning and one-monitor
 * commands read the monitors, and the gaps where needed, before they hand their work to the busy
 * wait.
 */
#include "platform/Outside.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "platform/BusyWait.h"
#include "platform/DesktopChoice.h"
#include "platform/ErrorBox.h"
#include "platform/BezelGaps.h"
#include "platform/Monitors.h"
#include "platform/SystemClipboard.h"

namespace platform {

namespace {

// Marked for translation here but translated only when the readout is shown, so the language in
// use at that moment applies.
const char* const readout = QT_TRANSLATE_NOOP("Readouts", "壁紙を設定しています (Esc で中止)");

// Work that waits on the desktop, off the interface thread (see BusyWait.h).
void busy(const std::function<void()>& work)
{
    whileBusy(QCoreApplication::translate("Readouts", readout), [&work](const std::atomic<bool>&) { work(); });
}

// The desktop's settings, opened and asked off the interface thread: a
// desktop program or service that hangs leaves the windows drawing, and Esc
// gives the wait up.
class BusyDesktopSettings : public DesktopSettings {
public:
    explicit BusyDesktopSettings(std::vector<Monitor> monitors) : monitors_(std::move(monitors)) {}

    void writePlacement(bool tiled) override
    {
        busy([this, tiled] { opened().writePlacement(tiled); });
    }
    bool setPicture(const std::string& path) override
    {
        bool taken = false;
        busy([this, &path, &taken] { taken = opened().setPicture(path); });
        return taken;
    }

private:
    DesktopSettings& opened()
    {
        // The settings are opened on the first call, inside the busy work, so a desktop that hangs
        // while being opened is also waited on off the interface thread. Later calls reuse the
        // same opened settings.
        if (!settings_)
            settings_ = openDesktopSettings(monitors_);
        return *settings_;
    }

    std::vector<Monitor> monitors_;
    std::unique_ptr<DesktopSettings> settings_;
};

void spanOnEveryMonitor(const std::string& path)
{
    // The monitors and gaps are read on the calling thread, before the busy wait, because
    // currentMonitors asks QGuiApplication for its screens.
    const std::vector<Monitor> monitors = currentMonitors();
    const std::vector<double> gaps = bezelGaps();
    busy([&] {
        spanWallpaper(openMonitorWallpapers(monitors), WallpaperFolder(wallpaperFolderPath()), path, monitors, gaps);
    });
}

void setOnOneMonitor(const std::string& path, size_t monitor)
{
    const std::vector<Monitor> monitors = currentMonitors();
    busy([&] {
        setMonitorWallpaper(openMonitorWallpapers(monitors), WallpaperFolder(wallpaperFolderPath()), path, monitors,
                            monitor);
    });
}

}  // namespace

Outside realOutside()
{
    return {
        .executeDialog = executeFileDialog,
        .showError = showErrorBox,
        .handToTextViewer = handToTextViewer,
        .clipboardOffer = clipboardOffer,
        .setClipboardImage = [](const QImage& image) { QGuiApplication::clipboard()->setImage(image); },
        .desktopSettings = [] { return std::make_unique<BusyDesktopSettings>(currentMonitors()); },
        .spanWallpaper = spanOnEveryMonitor,
        .monitorWallpaper = setOnOneMonitor,
    };
}

}  // namespace platform
