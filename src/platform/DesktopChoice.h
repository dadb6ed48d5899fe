#pragma once
// Which desktop the wallpaper commands talk to, and its stand-in.
#include <memory>
#include <string>
#include <vector>

#include "platform/DesktopWallpaper.h"
#include "platform/MonitorWallpaper.h"

namespace platform {

enum class WallpaperDesktop { Gnome, Cinnamon, Mate, Xfce, Plasma, Sway, Lxqt, Lxde, BareX11 };

// What the session says about itself.
struct SessionFacts {
    std::string currentDesktop = {};    // XDG_CURRENT_DESKTOP: names, most specific first ("ubuntu:GNOME")
    std::string desktopSession = {};    // DESKTOP_SESSION ("xfce", "plasma")
    bool swaySocket = false;            // SWAYSOCK is set
    bool x11Only = false;               // DISPLAY is set and WAYLAND_DISPLAY is not
    std::vector<std::string> busNames = {};  // the names owned on the session bus
};

// The first name in XDG_CURRENT_DESKTOP that we know decides; when none does,
// what is running: a sway socket, DESKTOP_SESSION, a desktop shell's name on
// the session bus, then an X11 display with no desktop named is a bare
// window manager. GNOME's schema serves the rest.
WallpaperDesktop chooseDesktop(const SessionFacts& session);

// The running session's facts, from the environment and the session bus.
SessionFacts sessionFactsFromEnvironment();

// The stand-in for the running desktop. `monitors`: the connected monitors,
// for desktops that keep a wallpaper per monitor (by connector) and for the
// root window, which is given a centred picture on each.
std::unique_ptr<DesktopSettings> openDesktopSettings(const std::vector<Monitor>& monitors);

// What the running desktop offers for pictures across `monitors`: its span
// mode (the GNOME family, XFCE, LXQt, LXDE, the bare root window) and its
// picture per monitor (XFCE, Plasma, sway).
MonitorWallpapers openMonitorWallpapers(const std::vector<Monitor>& monitors);

}  // namespace platform
