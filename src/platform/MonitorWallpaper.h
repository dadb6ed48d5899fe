#pragma once
// The wallpaper across several monitors: a picture spanning the desktop, or
// one monitor's own picture while the others keep theirs. The pieces the
// monitors show are cut here, kept in the user's data folder (the desktops
// read them from there, and those with one picture for all are given a
// picture composed of every monitor's latest piece), and handed to the
// desktop in the way it takes them. Nothing here touches Qt: the work may
// run off the interface thread.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "picture/DesktopPieces.h"

namespace platform {

// A connected monitor, as the window system lists it.
struct Monitor {
    std::string name;             // the connector ("HDMI-1")
    picture::MonitorPlace place;  // in device pixels, with its size in millimetres
    picture::ScreenArea logical;  // in the window system's own layout (Plasma's screens)
};

// The monitors' places in device pixels.
std::vector<picture::ScreenArea> areasOf(std::span<const Monitor> monitors);

// A file to show on one monitor, which it fills.
struct MonitorPicture {
    const Monitor* monitor = nullptr;
    std::string path;
};

// What a desktop offers. Either may be missing (empty): a desktop without a
// span mode gets each monitor's piece; one without a picture per monitor
// gets one picture composed of every monitor's.
struct MonitorWallpapers {
    // Shows a picture of the desktop's size across every monitor as one.
    std::function<void(const std::string& path)> showSpanned;
    // Shows each file on its monitor; the monitors not listed keep theirs.
    std::function<void(const std::vector<MonitorPicture>& pictures)> showOnMonitors;
};

// The pictures the program has set, in a folder of their own: each kept
// under a slot ("desktop", or a monitor's), a new file for every change so
// that every desktop sees a new name and reads it.
class WallpaperFolder {
public:
    // `folder` made when first written to.
    explicit WallpaperFolder(std::string folder);

    // Writes the picture as a new file of the slot and returns its path.
    std::string keep(const std::string& slot, const picture::Bitmap& picture) const;
    // The slot's latest file, if any.
    std::optional<std::string> latest(const std::string& slot) const;
    // Removes the slot's files but `current`, once the desktop shows it.
    void forgetAllBut(const std::string& slot, const std::string& current) const;

    // The slot of a monitor's piece.
    static std::string monitorSlot(const Monitor& monitor);

private:
    std::string folder_;
};

// The folder under the user's data folder ($XDG_DATA_HOME/pictrim/wallpaper).
std::string wallpaperFolderPath();

// The picture file at `path` across every monitor: a picture of the
// desktop's size fills it, one of the real-size frame's size (with the
// bezel gaps `gapsMm`) is resampled to each monitor's part, any other is
// centred. Throws the setting error ("'TileWallpaper' の設定に失敗しました")
// when the file cannot be read, the pieces cannot be written or the desktop
// does not take them.
void spanWallpaper(const MonitorWallpapers& desktop, const WallpaperFolder& folder, const std::string& path,
                   std::span<const Monitor> monitors, std::span<const double> gapsMm);

// The picture file at `path` centred on monitor `which`; the others keep
// theirs (a desktop with a picture per monitor is handed their kept pieces
// again, so that no span mode of its own draws over the new one). The same
// errors, and for a monitor not listed.
void setMonitorWallpaper(const MonitorWallpapers& desktop, const WallpaperFolder& folder, const std::string& path,
                         std::span<const Monitor> monitors, size_t which);

// The picture file at `path` centred on each monitor of `monitors` and cut
// to it, as one picture of the desktop's size that `showSpanned` draws
// across the monitors as one (the root window, where a program's own
// centring draws a whole copy on each monitor, over its neighbours). The
// same errors; `showSpanned` throws the setting error when it fails.
void centreOnEachMonitor(const std::function<void(const std::string& path)>& showSpanned,
                         const WallpaperFolder& folder, const std::string& path,
                         std::span<const picture::ScreenArea> monitors);

}  // namespace platform
