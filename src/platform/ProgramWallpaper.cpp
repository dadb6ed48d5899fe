#include "ProgramWallpaper.h"

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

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

}  // namespace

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
        if (waited >= helperDeadlineMs) {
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

ProgramWallpaper::ProgramWallpaper(WallpaperProgram program, ProgramRunner runner)
    : program_(program), runner_(std::move(runner))
{
}

bool ProgramWallpaper::takesPlacementAlone() const
{
    return program_ == WallpaperProgram::PcmanfmQt || program_ == WallpaperProgram::Pcmanfm;
}

void ProgramWallpaper::writePlacement(bool tiled)
{
    if (!installed(nameOf(program_)))
        failPlacement();
    if (takesPlacementAlone() && !runner_({nameOf(program_), "--wallpaper-mode", tiled ? "tile" : "center"}))
        failPlacement();
    tiled_ = tiled;
}

bool ProgramWallpaper::setPicture(const std::string& path)
{
    if (!isPictureFile(path))
        return false;
    switch (program_) {
    case WallpaperProgram::PcmanfmQt:
    case WallpaperProgram::Pcmanfm:
        return runner_({nameOf(program_), "--set-wallpaper", path});
    case WallpaperProgram::Hsetroot:
        return runner_({nameOf(program_), tiled_ ? "-tile" : "-center", path});
    case WallpaperProgram::Feh:
        return runner_({nameOf(program_), tiled_ ? "--bg-tile" : "--bg-center", path});
    case WallpaperProgram::Xwallpaper:
        break;
    }
    return runner_({nameOf(program_), tiled_ ? "--tile" : "--center", path});
}

}  // namespace platform
