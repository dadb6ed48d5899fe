#pragma once
// The wallpaper of sway and the wlroots compositors that speak its IPC:
// `output * bg PATH center|tile` over the IPC socket.
#include <string>

#include "platform/DesktopWallpaper.h"

namespace platform {

class SwayWallpaper : public DesktopSettings {
public:
    // `socketPath` as SWAYSOCK names it.
    explicit SwayWallpaper(std::string socketPath);

    // The compositor takes the placement with the picture: this checks that it
    // answers, and keeps the placement for setPicture.
    void writePlacement(bool tiled) override;
    bool setPicture(const std::string& path) override;

    // The command, as the compositor is given it.
    static std::string backgroundCommand(const std::string& path, bool tiled);

private:
    std::string socketPath_;
    bool tiled_ = false;
};

}  // namespace platform
