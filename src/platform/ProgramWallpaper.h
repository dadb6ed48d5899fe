#pragma once
// The wallpaper of desktops reached through a program they ship: LXQt's
// pcmanfm-qt, LXDE's pcmanfm, and for a bare X11 window manager the root
// window's background through hsetroot, feh or xwallpaper. Each is run with an argument
// list, never through a shell.
#include <functional>
#include <string>
#include <vector>

#include "platform/DesktopWallpaper.h"
#include "platform/MonitorWallpaper.h"

namespace platform {

enum class WallpaperProgram { PcmanfmQt, Pcmanfm, Hsetroot, Feh, Xwallpaper };

// Runs a program (argument 0, looked up in PATH) and tells whether it ended
// with status 0. One that has not ended after a while (a dialog waiting for
// someone) is killed and counts as failed.
// Esc in the busy readout (see BusyWait.h) gives the wait up as well.
using ProgramRunner = std::function<bool(const std::vector<std::string>& arguments)>;
bool runHelperProgram(const std::vector<std::string>& arguments);

// What the program's desktop needs besides the program, where it needs it.
struct ProgramDesktop {
    // True when the desktop runs to take what the program hands it; empty
    // where nothing is asked.
    std::function<bool()> running = {};
    // Makes the picture last after the program took it: `arguments` the
    // program's, `mode` "center" or "tile". Throws the setting error.
    std::function<void(const std::vector<std::string>& arguments, const std::string& path, const char* mode)> keep =
        {};
    // The root window's monitors, for a centred picture on each; none or one
    // centres it on the root window as it is.
    std::vector<picture::ScreenArea> monitors = {};
};

// The real desktop of each program: pcmanfm-qt's must run on the session
// bus at `busAddress`, and its settings file gets the placement, which it
// does not write itself, and which a restore step (lxqtRestoreScriptPath())
// hands it again at the next login; the root window's programs are run
// again at the next login by a restore step (restoreScriptPath()). An
// autostart entry runs each.
ProgramDesktop programDesktop(WallpaperProgram program, const std::string& busAddress,
                              std::vector<picture::ScreenArea> monitors = {});

// The restore step of the root window's wallpaper, which a window manager
// that runs no autostart entries can run at its start.
std::string restoreScriptPath();
// The same for LXQt's desktop.
std::string lxqtRestoreScriptPath();

// The program for the root window: the first of hsetroot, feh and xwallpaper
// that PATH has (hsetroot when none is there, which then fails to place).
WallpaperProgram rootWindowProgram();

class ProgramWallpaper : public DesktopSettings {
public:
    explicit ProgramWallpaper(WallpaperProgram program, ProgramRunner runner = runHelperProgram,
                              ProgramDesktop desktop = {});

    // The file managers take the placement by itself; the root window's
    // programs take it with the picture, so for them this checks that the program is
    // installed and keeps the placement for setPicture.
    void writePlacement(bool tiled) override;
    bool setPicture(const std::string& path) override;

    // A picture of the desktop's size across all monitors: the root window
    // as one screen, the file managers' desktops centred on the whole
    // desktop (pcmanfm's across all monitors). Throws the setting error.
    void showSpanned(const std::string& path);

private:
    bool takesPlacementAlone() const;
    // The root window's own centring draws the whole picture on each
    // monitor, over its neighbours: with several, each gets its own piece.
    bool centresOnEachMonitor() const;
    // Checks that the program and its desktop are there, and hands the file
    // managers the placement `mode`.
    void placeWith(const char* mode);
    // The program's arguments that show the picture, `spanned` or not.
    std::vector<std::string> pictureArguments(const std::string& path, bool spanned) const;
    // Runs them, and the placement first for the file managers.
    bool show(const std::string& path, bool spanned);

    WallpaperProgram program_;
    ProgramRunner runner_;
    ProgramDesktop desktop_;
    bool tiled_ = false;
};

}  // namespace platform
