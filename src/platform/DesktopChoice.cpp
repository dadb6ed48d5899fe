/*
 * Decides which desktop's wallpaper mechanism the session uses and builds the object that writes
 * to it. sessionFactsFromEnvironment gathers environment variables and, only when needed, the
 * session bus names. chooseDesktop turns those facts into a WallpaperDesktop using only its
 * argument. openDesktopSettings and openMonitorWallpapers each redo that choice on every call and
 * switch on it: the first returns one owned settings object, and the second wraps shared objects
 * in span and per-monitor functions.
 */
#include "DesktopChoice.h"

#include <string_view>

#include "picture/Names.h"
#include "platform/GsettingsWallpaper.h"
#include "platform/PlasmaWallpaper.h"
#include "platform/ProgramWallpaper.h"
#include "platform/SessionBus.h"
#include "platform/SwayWallpaper.h"
#include "platform/XfconfWallpaper.h"

namespace platform {

namespace {

// Pairs a name as it appears in the environment or on the bus with the desktop it selects.
struct DesktopName {
    std::string_view name;
    WallpaperDesktop desktop;
};

// The names of XDG_CURRENT_DESKTOP, and the session names of DESKTOP_SESSION
// that differ from them.
constexpr DesktopName knownDesktops[] = {
    {"GNOME", WallpaperDesktop::Gnome},          {"Ubuntu", WallpaperDesktop::Gnome},
    {"Budgie", WallpaperDesktop::Gnome},         {"Unity", WallpaperDesktop::Gnome},
    {"Pantheon", WallpaperDesktop::Gnome},       {"Cinnamon", WallpaperDesktop::Cinnamon},
    {"X-Cinnamon", WallpaperDesktop::Cinnamon},  {"MATE", WallpaperDesktop::Mate},
    {"XFCE", WallpaperDesktop::Xfce},            {"KDE", WallpaperDesktop::Plasma},
    {"sway", WallpaperDesktop::Sway},            {"LXQt", WallpaperDesktop::Lxqt},
    {"LXDE", WallpaperDesktop::Lxde},            {"plasma", WallpaperDesktop::Plasma},
    {"plasmawayland", WallpaperDesktop::Plasma}, {"budgie-desktop", WallpaperDesktop::Gnome},
};

// Desktop shells' names on the session bus.
constexpr DesktopName knownShells[] = {
    {"org.kde.plasmashell", WallpaperDesktop::Plasma},
    {"org.gnome.Shell", WallpaperDesktop::Gnome},
};

// Walks knownDesktops in order and returns a pointer into that static table, so the pointer stays
// valid; null when no entry matches.
const WallpaperDesktop* desktopNamed(std::string_view name)
{
    for (const DesktopName& known : knownDesktops)
        if (picture::equalsIgnoringAsciiCase(known.name, name))
            return &known.desktop;
    return nullptr;
}

// Tries each colon-separated name from left to right and returns the first known one. Example: in
// "Foo:GNOME" the colon is found at 3 and "Foo" matches nothing, so names becomes "GNOME". find
// then gives npos, substr(0, npos) is the whole "GNOME", and that yields Gnome.
const WallpaperDesktop* firstKnownOf(std::string_view names)
{
    while (!names.empty()) {
        size_t colon = names.find(':');
        if (const WallpaperDesktop* desktop = desktopNamed(names.substr(0, colon)))
            return desktop;
        // With no colon left, the last name has been tried, so the view is emptied to end the
        // loop.
        names = colon == std::string_view::npos ? std::string_view() : names.substr(colon + 1);
    }
    return nullptr;
}

// An unset variable reads as empty.
std::string environment(const char* name)
{
    const char* value = g_getenv(name);
    return value ? value : "";
}

std::vector<std::string> namesOf(const std::vector<Monitor>& monitors)
{
    std::vector<std::string> names;
    for (const Monitor& m : monitors)
        names.push_back(m.name);
    return names;
}

// The lambda holds its own copy of the shared_ptr, so the desktop object lives as long as any copy
// of the returned function.
template <typename Desktop>
std::function<void(const std::string&)> spannedBy(std::shared_ptr<Desktop> desktop)
{
    return [desktop](const std::string& path) { desktop->showSpanned(path); };
}

template <typename Desktop>
std::function<void(const std::vector<MonitorPicture>&)> onMonitorsBy(std::shared_ptr<Desktop> desktop)
{
    return [desktop](const std::vector<MonitorPicture>& pictures) { desktop->showOnMonitors(pictures); };
}

// The session bus address is read at each call; monitors default to none.
ProgramWallpaper programOf(WallpaperProgram program, std::vector<picture::ScreenArea> monitors = {})
{
    return ProgramWallpaper(program, runHelperProgram, programDesktop(program, sessionBusAddress(), std::move(monitors)));
}


}  // namespace

// DESKTOP_SESSION is compared whole, not split at colons. The shell loop goes through knownShells
// first, so when both shells own names, the Plasma entry wins whatever order busNames holds.
WallpaperDesktop chooseDesktop(const SessionFacts& session)
{
    if (const WallpaperDesktop* desktop = firstKnownOf(session.currentDesktop))
        return *desktop;
    if (session.swaySocket)
        return WallpaperDesktop::Sway;
    if (const WallpaperDesktop* desktop = desktopNamed(session.desktopSession))
        return *desktop;
    for (const DesktopName& shell : knownShells)
        for (const std::string& name : session.busNames)
            if (name == shell.name)
                return shell.desktop;
    // Gnome is the fallback for everything else, including a Wayland session or no display at all.
    return session.x11Only ? WallpaperDesktop::BareX11 : WallpaperDesktop::Gnome;
}

SessionFacts sessionFactsFromEnvironment()
{
    SessionFacts session{
        .currentDesktop = environment("XDG_CURRENT_DESKTOP"),
        .desktopSession = environment("DESKTOP_SESSION"),
        .swaySocket = !environment("SWAYSOCK").empty(),
        .x11Only = !environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty(),
        .busNames = {},
    };
    // The bus is asked only when XDG_CURRENT_DESKTOP fails to decide; otherwise chooseDesktop
    // returns before reading busNames, so the connection is skipped.
    if (!firstKnownOf(session.currentDesktop))
        session.busNames = SessionBus(sessionBusAddress()).names();
    return session;
}

std::unique_ptr<DesktopSettings> openDesktopSettings(const std::vector<Monitor>& monitors)
{
    switch (chooseDesktop(sessionFactsFromEnvironment())) {
    case WallpaperDesktop::Gnome:
        return std::make_unique<GioDesktopSettings>(GsettingsDesktop::Gnome);
    case WallpaperDesktop::Cinnamon:
        return std::make_unique<GioDesktopSettings>(GsettingsDesktop::Cinnamon);
    case WallpaperDesktop::Mate:
        return std::make_unique<GioDesktopSettings>(GsettingsDesktop::Mate);
    case WallpaperDesktop::Xfce:
        return std::make_unique<XfconfWallpaper>(sessionBusAddress(), namesOf(monitors));
    case WallpaperDesktop::Plasma:
        return std::make_unique<PlasmaWallpaper>(sessionBusAddress());
    case WallpaperDesktop::Sway:
        return std::make_unique<SwayWallpaper>(environment("SWAYSOCK"));
    case WallpaperDesktop::Lxqt:
        return std::make_unique<ProgramWallpaper>(programOf(WallpaperProgram::PcmanfmQt));
    case WallpaperDesktop::Lxde:
        return std::make_unique<ProgramWallpaper>(programOf(WallpaperProgram::Pcmanfm));
    case WallpaperDesktop::BareX11:
        break;
    }
    // Reached only for BareX11, since every other enumerator returns inside the switch; the
    // root-window program gets the monitors' areas.
    return std::make_unique<ProgramWallpaper>(programOf(rootWindowProgram(), areasOf(monitors)));
}

// Each result pairs a span function with a per-monitor function; an empty std::function means the
// desktop does not offer that mode.
MonitorWallpapers openMonitorWallpapers(const std::vector<Monitor>& monitors)
{
    switch (chooseDesktop(sessionFactsFromEnvironment())) {
    case WallpaperDesktop::Gnome:
        return {spannedBy(std::make_shared<GioDesktopSettings>(GsettingsDesktop::Gnome)), {}};
    case WallpaperDesktop::Cinnamon:
        return {spannedBy(std::make_shared<GioDesktopSettings>(GsettingsDesktop::Cinnamon)), {}};
    case WallpaperDesktop::Mate:
        return {spannedBy(std::make_shared<GioDesktopSettings>(GsettingsDesktop::Mate)), {}};
    case WallpaperDesktop::Xfce: {
        auto xfce = std::make_shared<XfconfWallpaper>(sessionBusAddress(), namesOf(monitors));
        // One XfconfWallpaper serves both functions and is kept alive by their shared captures.
        return {spannedBy(xfce), onMonitorsBy(xfce)};
    }
    case WallpaperDesktop::Plasma:
        return {{}, onMonitorsBy(std::make_shared<PlasmaWallpaper>(sessionBusAddress()))};
    case WallpaperDesktop::Sway:
        return {{}, onMonitorsBy(std::make_shared<SwayWallpaper>(environment("SWAYSOCK")))};
    case WallpaperDesktop::Lxqt:
        return {spannedBy(std::make_shared<ProgramWallpaper>(programOf(WallpaperProgram::PcmanfmQt))), {}};
    case WallpaperDesktop::Lxde:
        return {spannedBy(std::make_shared<ProgramWallpaper>(programOf(WallpaperProgram::Pcmanfm))), {}};
    case WallpaperDesktop::BareX11:
        break;
    }
    return {spannedBy(std::make_shared<ProgramWallpaper>(programOf(rootWindowProgram()))), {}};
}

}  // namespace platform
