#pragma once
// KDE Plasma's wallpaper: a script handed to the shell's scripting interface
// on the session bus, for every desktop (every screen and activity).
#include <string>

#include "platform/DesktopWallpaper.h"

namespace platform {

class PlasmaWallpaper : public DesktopSettings {
public:
    explicit PlasmaWallpaper(std::string busAddress);

    void writePlacement(bool tiled) override;
    bool setPicture(const std::string& path) override;

    // The scripts, as the shell is given them.
    static std::string placementScript(bool tiled);
    static std::string pictureScript(const std::string& uri);

private:
    bool evaluate(const std::string& script);

    std::string busAddress_;
};

}  // namespace platform
