#pragma once
// The wallpaper of desktops reached through a program they ship: LXQt's
// pcmanfm-qt, LXDE's pcmanfm, and for a bare X11 window manager the root
// window's background through hsetroot, feh or xwallpaper. Each is run with an argument
// list, never through a shell.
#include <functional>
#include <string>
#include <vector>

#include "platform/DesktopWallpaper.h"

namespace platform {

enum class WallpaperProgram { PcmanfmQt, Pcmanfm, Hsetroot, Feh, Xwallpaper };

// Runs a program (argument 0, looked up in PATH) and tells whether it ended
// with status 0. One that has not ended after a while (a dialog waiting for
// someone) is killed and counts as failed.
using ProgramRunner = std::function<bool(const std::vector<std::string>& arguments)>;
bool runHelperProgram(const std::vector<std::string>& arguments);

// The program for the root window: the first of hsetroot, feh and xwallpaper
// that PATH has (hsetroot when none is there, which then fails to place).
WallpaperProgram rootWindowProgram();

class ProgramWallpaper : public DesktopSettings {
public:
    explicit ProgramWallpaper(WallpaperProgram program, ProgramRunner runner = runHelperProgram);

    // The file managers take the placement by itself; the root window's
    // programs take it with the picture, so for them this checks that the program is
    // installed and keeps the placement for setPicture.
    void writePlacement(bool tiled) override;
    bool setPicture(const std::string& path) override;

private:
    bool takesPlacementAlone() const;

    WallpaperProgram program_;
    ProgramRunner runner_;
    bool tiled_ = false;
};

}  // namespace platform
