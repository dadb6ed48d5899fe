#pragma once
// KDE Plasma's wallpaper: a script handed to the shell's scripting interface
// on the session bus, for every desktop (every screen and activity).
#include <string>
#include <vector>

#include "platform/DesktopWallpaper.h"
#include "platform/MonitorWallpaper.h"

namespace platform {

class PlasmaWallpaper : public DesktopSettings {
public:
    explicit PlasmaWallpaper(std::string busAddress);

    void writePlacement(bool tiled) override;
    bool setPicture(const std::string& path) override;

    // Each picture centred on the screens at its monitor's place, the other
    // screens left alone. Throws the setting error.
    void showOnMonitors(const std::vector<MonitorPicture>& pictures);

    // A screen's picture: the screen's top-left corner in the shell's
    // layout, and the file's URI.
    struct ScreenPicture {
        int32_t x;
        int32_t y;
        std::string uri;
    };

    // The scripts, as the shell is given them.
    static std::string placementScript(bool tiled);
    static std::string pictureScript(const std::string& uri);
    static std::string screensScript(const std::vector<ScreenPicture>& pictures);

private:
    bool evaluate(const std::string& script);

    std::string busAddress_;
};

}  // namespace platform
