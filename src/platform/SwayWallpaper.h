#pragma once
// The wallpaper of sway and the wlroots compositors that speak its IPC:
// `output * bg PATH center|tile` over the IPC socket.
#include <string>
#include <vector>

#include "platform/DesktopWallpaper.h"
#include "platform/MonitorWallpaper.h"

namespace platform {

class SwayWallpaper : public DesktopSettings {
public:
    // `socketPath` as SWAYSOCK names it.
    explicit SwayWallpaper(std::string socketPath);

    // The compositor takes the placement with the picture: this checks that it
    // answers, and keeps the placement for setPicture.
    void writePlacement(bool tiled) override;
    bool setPicture(const std::string& path) override;

    // Each picture centred on its output. Throws the setting error, also for
    // a name the compositor cannot take (a line break).
    void showOnMonitors(const std::vector<MonitorPicture>& pictures);

    // The command, as the compositor is given it.
    static std::string backgroundCommand(const std::string& path, bool tiled);
    static std::string outputBackground(const std::string& output, const std::string& path, const char* mode);
    // The file of the backgrounds set, which the configuration includes.
    static std::string keptFile();

private:
    void keep(const std::string& output, const std::string& command) const;

    std::string socketPath_;
    bool tiled_ = false;
};

}  // namespace platform
