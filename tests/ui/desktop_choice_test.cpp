// Which stand-in a session gets, what the helper programs are asked, and the
// placement failure wherever the desktop's part is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SessionBusFixture.h"
#include "picture/Error.h"
#include "platform/DesktopChoice.h"
#include "platform/PlasmaWallpaper.h"
#include "platform/ProgramWallpaper.h"
#include "platform/SwayWallpaper.h"
#include "platform/XfconfWallpaper.h"

namespace fs = std::filesystem;
using platform::SessionFacts;
using platform::WallpaperDesktop;
using platform::WallpaperProgram;

namespace {

TEST(DesktopChoice, TheSessionChoosesTheStandIn)
{
    struct Case {
        SessionFacts session;
        WallpaperDesktop expected;
    };
    const Case cases[] = {
        {{.currentDesktop = "XFCE"}, WallpaperDesktop::Xfce},
        {{.currentDesktop = "KDE"}, WallpaperDesktop::Plasma},
        {{.currentDesktop = "sway"}, WallpaperDesktop::Sway},
        {{.currentDesktop = "LXQt"}, WallpaperDesktop::Lxqt},
        {{.currentDesktop = "LXDE"}, WallpaperDesktop::Lxde},
        {{.currentDesktop = "ubuntu:GNOME"}, WallpaperDesktop::Gnome},
        {{.currentDesktop = "Budgie:GNOME"}, WallpaperDesktop::Gnome},
        {{.currentDesktop = "Pantheon"}, WallpaperDesktop::Gnome},
        {{.currentDesktop = "X-Cinnamon"}, WallpaperDesktop::Cinnamon},
        {{.currentDesktop = "MATE"}, WallpaperDesktop::Mate},
        {{.currentDesktop = "xfce"}, WallpaperDesktop::Xfce},
        {{.currentDesktop = "Hyprland:XFCE"}, WallpaperDesktop::Xfce},
        // A named desktop wins over everything running.
        {{.currentDesktop = "KDE", .swaySocket = true, .x11Only = true}, WallpaperDesktop::Plasma},
        // Nothing named: what is running.
        {{}, WallpaperDesktop::Gnome},
        {{.currentDesktop = "Hyprland"}, WallpaperDesktop::Gnome},
        {{.currentDesktop = "Hyprland", .swaySocket = true}, WallpaperDesktop::Sway},
        {{.desktopSession = "plasma", .swaySocket = true}, WallpaperDesktop::Sway},
        {{.desktopSession = "xfce"}, WallpaperDesktop::Xfce},
        {{.desktopSession = "plasma", .x11Only = true}, WallpaperDesktop::Plasma},
        {{.desktopSession = "LXDE"}, WallpaperDesktop::Lxde},
        {{.busNames = {"org.freedesktop.DBus", "org.kde.plasmashell"}}, WallpaperDesktop::Plasma},
        {{.x11Only = true, .busNames = {"org.gnome.Shell"}}, WallpaperDesktop::Gnome},
        {{.x11Only = true, .busNames = {"org.freedesktop.DBus"}}, WallpaperDesktop::BareX11},
        {{.currentDesktop = "unknown", .desktopSession = "openbox", .x11Only = true}, WallpaperDesktop::BareX11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_CURRENT_DESKTOP=" + c.session.currentDesktop + " DESKTOP_SESSION=" + c.session.desktopSession);
        EXPECT_EQ(platform::chooseDesktop(c.session), c.expected);
    }
}

// PATH set to one folder for the life of the object.
class PathOnly {
public:
    explicit PathOnly(const fs::path& folder) : saved_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~PathOnly() { ::setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

class HelperPrograms : public ::testing::Test {
protected:
    void SetUp() override { folder = makeTemporaryFolder("pictrim-programs"); }
    void TearDown() override { fs::remove_all(folder); }

    // A folder of programs with these names that do nothing and succeed.
    fs::path installed(const std::vector<std::string>& names)
    {
        fs::create_directories(folder / "bin");
        for (const std::string& name : names)
            fs::create_symlink("/usr/bin/true", folder / "bin" / name);
        return folder / "bin";
    }

    fs::path folder;
};

TEST_F(HelperPrograms, EachDesktopsProgramIsAskedForThePlacementAndThePicture)
{
    struct Case {
        WallpaperProgram program;
        bool tiled;
        std::vector<std::string> expected;  // "{path}" the picture
    };
    const Case cases[] = {
        {WallpaperProgram::PcmanfmQt, true, {"pcmanfm-qt --wallpaper-mode tile", "pcmanfm-qt --set-wallpaper {path}"}},
        {WallpaperProgram::Pcmanfm, false, {"pcmanfm --wallpaper-mode center", "pcmanfm --set-wallpaper {path}"}},
        {WallpaperProgram::Hsetroot, false, {"hsetroot -center {path}"}},
        {WallpaperProgram::Hsetroot, true, {"hsetroot -tile {path}"}},
        {WallpaperProgram::Xwallpaper, false, {"xwallpaper --center {path}"}},
        {WallpaperProgram::Xwallpaper, true, {"xwallpaper --tile {path}"}},
        {WallpaperProgram::Feh, false, {"feh --bg-center {path}"}},
        {WallpaperProgram::Feh, true, {"feh --bg-tile {path}"}},
    };
    fs::path path = folder / "a b;$(x)" / "海.bmp";
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "BM";
    PathOnly programs(installed({"pcmanfm-qt", "pcmanfm", "hsetroot", "xwallpaper", "feh"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front());
        std::vector<std::string> calls;
        platform::ProgramWallpaper settings(c.program, [&calls](const std::vector<std::string>& arguments) {
            std::string call;
            for (const std::string& argument : arguments)
                call += (call.empty() ? "" : " ") + argument;
            calls.push_back(call);
            return true;
        });
        platform::setWallpaper(settings, path.string(), c.tiled);
        std::vector<std::string> expected;
        for (std::string call : c.expected) {
            if (size_t at = call.find("{path}"); at != std::string::npos)
                call.replace(at, 6, path.string());
            expected.push_back(call);
        }
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(HelperPrograms, TheRootWindowGoesToTheFirstProgramInstalledThatReadsBmpFiles)
{
    struct Case {
        std::vector<std::string> installed;
        WallpaperProgram expected;
    };
    const Case cases[] = {
        {{"xwallpaper", "feh", "hsetroot"}, WallpaperProgram::Hsetroot},
        {{"xwallpaper", "feh"}, WallpaperProgram::Feh},
        {{"xwallpaper"}, WallpaperProgram::Xwallpaper},
        {{}, WallpaperProgram::Hsetroot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed.size());
        fs::remove_all(folder / "bin");
        PathOnly programs(installed(c.installed));
        EXPECT_EQ(platform::rootWindowProgram(), c.expected);
    }
}

TEST_F(HelperPrograms, ArgumentsReachTheProgramAsTheyAreAndItsStatusCounts)
{
    struct Case {
        std::vector<std::string> arguments;
        bool succeeds;
    };
    const Case cases[] = {
        {{"true"}, true},
        {{"false"}, false},
        {{"test", "a b;$(false)'\"", "=", "a b;$(false)'\""}, true},
        {{"test", "a b", "=", "a"}, false},
        {{"pictrim-no-such-program"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(platform::runHelperProgram(c.arguments), c.succeeds);
    }
}

// For each desktop, its service, socket or program missing (or failing): the
// placement failure.
TEST_F(HelperPrograms, AMissingPartOfTheDesktopIsThePlacementFailure)
{
    TestBus bareBus(TestBus::Services::None, folder / "config");
    fs::create_directories(folder / "failing");
    fs::create_symlink("/usr/bin/false", folder / "failing" / "pcmanfm-qt");
    using Open = std::function<std::unique_ptr<platform::DesktopSettings>()>;
    struct Case {
        const char* what;
        Open open;
        fs::path programs;  // PATH while it runs
    };
    const fs::path none = folder / "none";
    fs::create_directories(none);
    const std::string realPath = std::getenv("PATH");
    auto xfconf = [](std::string bus) -> Open {
        return [bus] { return std::make_unique<platform::XfconfWallpaper>(bus, std::vector<std::string>{"VNC-0"}); };
    };
    auto plasma = [](std::string bus) -> Open {
        return [bus] { return std::make_unique<platform::PlasmaWallpaper>(bus); };
    };
    auto sway = [](std::string socket) -> Open {
        return [socket] { return std::make_unique<platform::SwayWallpaper>(socket); };
    };
    auto program = [](WallpaperProgram which) -> Open {
        return [which] { return std::make_unique<platform::ProgramWallpaper>(which); };
    };
    const Case cases[] = {
        {"XFCE without a session bus", xfconf(""), realPath},
        {"XFCE without xfconfd", xfconf(bareBus.address()), realPath},
        {"Plasma without its shell", plasma(bareBus.address()), realPath},
        {"Plasma without a session bus", plasma(""), realPath},
        {"sway without SWAYSOCK", sway(""), realPath},
        {"sway gone", sway((folder / "sway-ipc.sock").string()), realPath},
        {"LXQt without pcmanfm-qt", program(WallpaperProgram::PcmanfmQt), none},
        {"LXQt with pcmanfm-qt failing", program(WallpaperProgram::PcmanfmQt), folder / "failing"},
        {"LXDE without pcmanfm", program(WallpaperProgram::Pcmanfm), none},
        {"X11 without hsetroot", program(WallpaperProgram::Hsetroot), none},
        {"X11 without xwallpaper", program(WallpaperProgram::Xwallpaper), none},
        {"X11 without feh", program(WallpaperProgram::Feh), none},
    };
    fs::path picture = folder / "sea.bmp";
    std::ofstream(picture) << "BM";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PathOnly programs(c.programs);
        std::unique_ptr<platform::DesktopSettings> settings = c.open();
        try {
            platform::setWallpaper(*settings, picture.string(), true);
            ADD_FAILURE() << "expected the placement failure";
        } catch (const picture::Error& e) {
            EXPECT_EQ(std::string(e.what()), "'TileWallpaper' の設定に失敗しました");
        }
    }
}

}  // namespace
