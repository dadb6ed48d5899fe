#include "ProgramWallpaper.h"

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glib/gstdio.h>

#include <memory>

#include "platform/GivenUp.h"
#include "platform/PcmanfmQtSettings.h"
#include "platform/SessionBus.h"

namespace platform {

namespace {

// How long a helper may take: far more than setting a wallpaper needs.
constexpr int helperDeadlineMs = 10000;
constexpr int pollMs = 20;

bool installed(const char* program)
{
    std::unique_ptr<gchar, decltype(&g_free)> found(g_find_program_in_path(program), g_free);
    return found != nullptr;
}

const char* nameOf(WallpaperProgram program)
{
    switch (program) {
    case WallpaperProgram::PcmanfmQt:
        return "pcmanfm-qt";
    case WallpaperProgram::Pcmanfm:
        return "pcmanfm";
    case WallpaperProgram::Hsetroot:
        return "hsetroot";
    case WallpaperProgram::Feh:
        return "feh";
    case WallpaperProgram::Xwallpaper:
        break;
    }
    return "xwallpaper";
}

// A word the shell takes as it is: in single quotes, each of its own closed
// around a backslashed one.
std::string shellWord(const std::string& text)
{
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// An argument of a desktop entry's Exec key: quoted where it has a reserved
// character, then escaped as the key's string value.
std::string execArgument(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += "\"";
    std::string value;
    for (char c : quoted)
        value += c == '\\' ? std::string("\\\\") : c == '%' ? std::string("%%") : std::string(1, c);
    return value;
}

bool writeText(const std::string& path, const std::string& text, int mode)
{
    gchar* folder = g_path_get_dirname(path.c_str());
    const bool made = g_mkdir_with_parents(folder, 0755) == 0;
    g_free(folder);
    return made && g_file_set_contents(path.c_str(), text.c_str(), gssize(text.size()), nullptr) &&
           g_chmod(path.c_str(), mode) == 0;
}

// A step that sets the wallpaper again at the next login: a script, and an
// autostart entry that runs it in the sessions `sessions` (an OnlyShowIn or
// NotShowIn line) names.
void writeRestoreStep(const std::string& script, const std::string& commands, const std::string& entryName,
                      const std::string& sessions)
{
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Pictrim wallpaper\nNoDisplay=true\n"
                              "Exec=" + execArgument(script) + "\n" + sessions + "\n";
    if (!writeText(script, "#!/bin/sh\n" + commands, 0755) ||
        !writeText(std::string(g_get_user_config_dir()) + "/autostart/" + entryName, entry, 0644))
        failPlacement("the restore step cannot be written");
}

std::string commandLine(const std::vector<std::string>& arguments)
{
    std::string command = "exec";
    for (const std::string& argument : arguments)
        command += " " + shellWord(argument);
    return command + "\n";
}

// The root window forgets its picture when the X server ends: the program
// runs again in the sessions of window managers (the desktops draw their
// own backgrounds).
void writeRootWindowRestoreStep(const std::vector<std::string>& arguments)
{
    writeRestoreStep(restoreScriptPath(),
                     "# Puts back the wallpaper Pictrim set on the root window.\n" + commandLine(arguments),
                     "pictrim-wallpaper.desktop",
                     "NotShowIn=GNOME;KDE;XFCE;LXQt;LXDE;MATE;Cinnamon;X-Cinnamon;Budgie;Unity;Pantheon;");
}

// pcmanfm-qt (1.2) writes the placement it started with over its settings
// file as it ends, so the next login would show the picture in that one:
// once its desktop is up, the picture and its placement are handed to it
// again.
void writeLxqtRestoreStep(const std::string& path, const char* mode)
{
    writeRestoreStep(lxqtRestoreScriptPath(),
                     "# Puts back the placement of the wallpaper Pictrim set on LXQt's desktop.\n"
                     "gdbus wait --session --timeout 60 org.pcmanfm.PCManFM 2>/dev/null || sleep 5\n" +
                         commandLine({"pcmanfm-qt", "--set-wallpaper", path, "--wallpaper-mode",
                                      pcmanfmQtMode(mode)}),
                     "pictrim-wallpaper-lxqt.desktop", "OnlyShowIn=LXQt;");
}

// pcmanfm-qt runs one instance, which owns this name on the session bus.
constexpr const char* pcmanfmQtName = "org.pcmanfm.PCManFM";

bool ownedOnBus(const std::string& busAddress, const char* name)
{
    SessionBus bus(busAddress);
    for (const std::string& owned : bus.names())
        if (owned == name)
            return true;
    return false;
}

}  // namespace

std::string restoreScriptPath()
{
    return std::string(g_get_user_data_dir()) + "/pictrim/restore-wallpaper";
}

std::string lxqtRestoreScriptPath()
{
    return std::string(g_get_user_data_dir()) + "/pictrim/restore-lxqt-wallpaper";
}

ProgramDesktop programDesktop(WallpaperProgram program, const std::string& busAddress,
                              std::vector<picture::ScreenArea> monitors)
{
    switch (program) {
    case WallpaperProgram::PcmanfmQt:
        return {[busAddress] { return ownedOnBus(busAddress, pcmanfmQtName); },
                [](const std::vector<std::string>&, const std::string& path, const char* mode) {
                    if (!keepPcmanfmQtPlacement(path, mode))
                        failPlacement("pcmanfm-qt's settings do not hold the picture");
                    writeLxqtRestoreStep(path, mode);
                }};
    case WallpaperProgram::Pcmanfm:
        return {};
    case WallpaperProgram::Hsetroot:
    case WallpaperProgram::Feh:
    case WallpaperProgram::Xwallpaper:
        break;
    }
    return {{},
            [](const std::vector<std::string>& arguments, const std::string&, const char*) {
                writeRootWindowRestoreStep(arguments);
            },
            std::move(monitors)};
}

bool runHelperProgram(const std::vector<std::string>& arguments)
{
    std::vector<gchar*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    argv.push_back(nullptr);
    GPid pid = 0;
    if (!g_spawn_async(nullptr, argv.data(), nullptr,
                       GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL),
                       nullptr, nullptr, &pid, nullptr))
        return false;
    int status = 0;
    for (int waited = 0;; waited += pollMs) {
        pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return false;
        if (waited >= helperDeadlineMs || givenUpHere()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        g_usleep(pollMs * 1000);
    }
}

// hsetroot and feh read BMP files, the only ones the wallpaper commands are
// offered for; xwallpaper reads JPEG and PNG but not BMP, so it comes last.
WallpaperProgram rootWindowProgram()
{
    for (WallpaperProgram program : {WallpaperProgram::Hsetroot, WallpaperProgram::Feh, WallpaperProgram::Xwallpaper})
        if (installed(nameOf(program)))
            return program;
    return WallpaperProgram::Hsetroot;
}

ProgramWallpaper::ProgramWallpaper(WallpaperProgram program, ProgramRunner runner, ProgramDesktop desktop)
    : program_(program), runner_(std::move(runner)), desktop_(std::move(desktop))
{
}

bool ProgramWallpaper::takesPlacementAlone() const
{
    return program_ == WallpaperProgram::PcmanfmQt || program_ == WallpaperProgram::Pcmanfm;
}

void ProgramWallpaper::placeWith(const char* mode)
{
    if (!installed(nameOf(program_)))
        failPlacement(std::string(nameOf(program_)) + " is not installed");
    if (desktop_.running && !desktop_.running())
        failPlacement("the desktop is not running");
    if (takesPlacementAlone() && !runner_({nameOf(program_), "--wallpaper-mode", mode}))
        failPlacement("the placement was not taken");
}

void ProgramWallpaper::writePlacement(bool tiled)
{
    placeWith(tiled ? "tile" : "center");
    tiled_ = tiled;
}

std::vector<std::string> ProgramWallpaper::pictureArguments(const std::string& path, bool spanned) const
{
    const std::string name = nameOf(program_);
    switch (program_) {
    case WallpaperProgram::PcmanfmQt:
    case WallpaperProgram::Pcmanfm:
        return {name, "--set-wallpaper", path};
    case WallpaperProgram::Hsetroot:
        return spanned ? std::vector<std::string>{name, "-root", "-center", path}
                       : std::vector<std::string>{name, tiled_ ? "-tile" : "-center", path};
    case WallpaperProgram::Feh:
        return spanned ? std::vector<std::string>{name, "--no-xinerama", "--bg-center", path}
                       : std::vector<std::string>{name, tiled_ ? "--bg-tile" : "--bg-center", path};
    case WallpaperProgram::Xwallpaper:
        break;
    }
    return spanned ? std::vector<std::string>{name, "--no-randr", "--center", path}
                   : std::vector<std::string>{name, tiled_ ? "--tile" : "--center", path};
}

bool ProgramWallpaper::show(const std::string& path, bool spanned)
{
    const std::vector<std::string> arguments = pictureArguments(path, spanned);
    if (!runner_(arguments))
        return false;
    if (desktop_.keep)
        desktop_.keep(arguments, path, spanned ? "span" : tiled_ ? "tile" : "center");
    return true;
}

bool ProgramWallpaper::centresOnEachMonitor() const
{
    return !takesPlacementAlone() && !tiled_ && desktop_.monitors.size() > 1;
}

bool ProgramWallpaper::setPicture(const std::string& path)
{
    if (!isPictureFile(path))
        return false;
    if (!centresOnEachMonitor())
        return show(path, false);
    centreOnEachMonitor(
        [this](const std::string& composed) {
            if (!show(composed, true))
                failPlacement("the picture was not taken");
        },
        WallpaperFolder(wallpaperFolderPath()), path, desktop_.monitors);
    return true;
}

// pcmanfm centres a picture on each monitor, and spreads one across them all
// in its "screen" mode; pcmanfm-qt centres it on the whole desktop unless
// told to show it on each screen, which its settings file then says it not.
void ProgramWallpaper::showSpanned(const std::string& path)
{
    if (!isPictureFile(path))
        failPlacement("no picture at " + path);
    placeWith(program_ == WallpaperProgram::Pcmanfm ? "screen" : "center");
    tiled_ = false;
    if (!show(path, true))
        failPlacement("the picture was not taken");
}

}  // namespace platform
