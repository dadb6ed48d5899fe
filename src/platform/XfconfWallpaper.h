#pragma once
// XFCE's wallpaper: the desktop's properties in xfconf, through its D-Bus
// service. Every backdrop (screen, monitor, workspace) listed takes the
// picture and the placement; with none listed yet, workspace 0 of each monitor.
#include <string>
#include <vector>

#include "platform/DesktopWallpaper.h"
#include "platform/MonitorWallpaper.h"

namespace platform {

class SessionBus;

class XfconfWallpaper : public DesktopSettings {
public:
    // `busAddress` the session bus's; `monitors` the connectors' names
    // ("HDMI-1"), for backdrops made where none is listed.
    XfconfWallpaper(std::string busAddress, std::vector<std::string> monitors);

    void writePlacement(bool tiled) override;
    bool setPicture(const std::string& path) override;

    // A picture of the desktop's size across all monitors: every backdrop
    // spans the screens with it. Throws the setting error.
    void showSpanned(const std::string& path);
    // Each picture centred on its monitor's backdrops (every workspace
    // listed, else workspace 0). Throws the setting error.
    void showOnMonitors(const std::vector<MonitorPicture>& pictures);

private:
    static bool setBackdropPicture(SessionBus& bus, const std::string& folder, const std::string& path);
    static void showIn(SessionBus& bus, const std::vector<std::string>& folders, const std::string& path, int style);

    // The backdrops' folders ("/backdrop/screen0/monitorHDMI-1/workspace0/"),
    // false when the service cannot be asked.
    bool backdrops(SessionBus& bus, std::vector<std::string>& folders) const;

    std::string busAddress_;
    std::vector<std::string> monitors_;
};

}  // namespace platform
