// Which stand-in a session gets, what the helper programs are asked, and the
// placement failure wherever the desktop's part is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SessionBusFixture.h"
#include "picture/Error.h"
#include "picture/PictureFiles.h"
#include "platform/DesktopChoice.h"
#include "platform/PlasmaWallpaper.h"
#include "platform/ProgramWallpaper.h"
#include "platform/SwayWallpaper.h"
#include "platform/XfconfWallpaper.h"
// Qt's own words last, after GIO's.
#include "DocumentFixture.h"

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
    // A named desktop is matched regardless of case and inside a colon list: "Hyprland:XFCE" gives
    // Xfce. Unknown names such as "Pantheon" or "Budgie:GNOME" fall to GNOME as the rows show.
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
    // The trace names both environment variables the case stands for, so a failing row can be
    // found by its desktop strings.
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_CURRENT_DESKTOP=" + c.session.currentDesktop + " DESKTOP_SESSION=" + c.session.desktopSession);
        EXPECT_EQ(platform::chooseDesktop(c.session), c.expected);
    }
}

// PATH set to one folder for the life of the object.
class PathOnly {
public:
    // An unset PATH is saved as an empty string, and that empty string is what the destructor puts
    // back.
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
    // Each test gets a fresh folder, removed with everything in it on tear-down.
    void SetUp() override { folder = makeTemporaryFolder("pictrim-programs"); }
    void TearDown() override { fs::remove_all(folder); }

    // A folder of programs with these names that do nothing and succeed.
    fs::path installed(const std::vector<std::string>& names)
    {
        fs::create_directories(folder / "bin");
        for (const std::string& name : names)
            fs::create_symlink("/usr/bin/true", folder / "bin" / name);
        // The bin folder is the value meant for PathOnly.
        return folder / "bin";
    }

    fs::path folder;
};

// The calls with "{path}" replaced by the path.
std::vector<std::string> withPath(const std::vector<std::string>& calls, const std::string& path)
{
    std::vector<std::string> replaced;
    for (std::string call : calls) {
        // Only the first "{path}" in each call is replaced; 6 is the length of the placeholder.
        if (size_t at = call.find("{path}"); at != std::string::npos)
            call.replace(at, 6, path);
        replaced.push_back(call);
    }
    return replaced;
}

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
    // The folder and file names hold a space, a semicolon, a command substitution and non-ASCII
    // characters. The expected calls show the path arriving as one unchanged argument.
    fs::path path = folder / "a b;$(x)" / "海.bmp";
    fs::create_directories(path.parent_path());
    // The file only has to exist; two bytes are written.
    std::ofstream(path) << "BM";
    PathOnly programs(installed({"pcmanfm-qt", "pcmanfm", "hsetroot", "xwallpaper", "feh"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front());
        std::vector<std::string> calls;
        // The runner stands in for running the program: it records each argument list joined by
        // spaces and reports success. No installed program is actually run.
        platform::ProgramWallpaper settings(c.program, [&calls](const std::vector<std::string>& arguments) {
            std::string call;
            for (const std::string& argument : arguments)
                call += (call.empty() ? "" : " ") + argument;
            calls.push_back(call);
            return true;
        });
        platform::setWallpaper(settings, path.string(), c.tiled);
        EXPECT_EQ(calls, withPath(c.expected, path.string()));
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
        // Each case starts from an empty bin folder, since create_symlink fails on a name that
        // already exists.
        fs::remove_all(folder / "bin");
        PathOnly programs(installed(c.installed));
        // The order of preference is hsetroot, then feh, then xwallpaper. With none installed the
        // answer is still Hsetroot.
        EXPECT_EQ(platform::rootWindowProgram(), c.expected);
    }
}

TEST_F(HelperPrograms, ArgumentsReachTheProgramAsTheyAreAndItsStatusCounts)
{
    struct Case {
        std::vector<std::string> arguments;
        bool succeeds;
    };
    // The program named in the first argument is run for real. "test a = a" succeeds only if both
    // strings arrive byte for byte, so the shell-like text must not be expanded or split. A
    // program that cannot be found counts as failure.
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
    // A session bus with no services, so the Xfconf and Plasma cases find their service missing.
    TestBus bareBus(TestBus::Services::None, folder / "config");
    fs::create_directories(folder / "failing");
    // A pcmanfm-qt that exists but always exits with failure, for the failing LXQt case.
    fs::create_symlink("/usr/bin/false", folder / "failing" / "pcmanfm-qt");
    using Open = std::function<std::unique_ptr<platform::DesktopSettings>()>;
    struct Case {
        const char* what;
        Open open;
        fs::path programs;  // PATH while it runs
    };
    const fs::path none = folder / "none";
    fs::create_directories(none);
    // The real PATH is kept for the cases whose failure comes from the bus or a socket rather than
    // from a program.
    const std::string realPath = std::getenv("PATH");
    auto xfconf = [](std::string bus) -> Open {
        // The monitor list is a single name, passed with the bus address. An empty address is the
        // case without a session bus.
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
        // PATH is set only for this case, before the settings object is made, and restored when
        // the iteration ends.
        PathOnly programs(c.programs);
        std::unique_ptr<platform::DesktopSettings> settings = c.open();
        // Reaching the line after setWallpaper means no error was thrown. Any exception other than
        // picture::Error leaves the test as an error.
        try {
            platform::setWallpaper(*settings, picture.string(), true);
            ADD_FAILURE() << "expected the placement failure";
        } catch (const picture::Error& e) {
            // Every case must give this same message, whichever part of the desktop was missing.
            EXPECT_EQ(std::string(e.what()), "'TileWallpaper' の設定に失敗しました");
        }
    }
}

// Arguments as one line, the way the cases write them.
std::string joined(const std::vector<std::string>& arguments)
{
    std::string call;
    for (const std::string& argument : arguments)
        call += (call.empty() ? "" : " ") + argument;
    return call;
}

TEST_F(HelperPrograms, APictureOfTheDesktopsSizeSpansItWithEachProgramsOwnSpan)
{
    struct Case {
        WallpaperProgram program;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {WallpaperProgram::Hsetroot, {"hsetroot -root -center {path}"}},
        {WallpaperProgram::Feh, {"feh --no-xinerama --bg-center {path}"}},
        {WallpaperProgram::Xwallpaper, {"xwallpaper --no-randr --center {path}"}},
        {WallpaperProgram::PcmanfmQt, {"pcmanfm-qt --wallpaper-mode center", "pcmanfm-qt --set-wallpaper {path}"}},
        {WallpaperProgram::Pcmanfm, {"pcmanfm --wallpaper-mode screen", "pcmanfm --set-wallpaper {path}"}},
    };
    const fs::path path = folder / "desktop.png";
    // As with the BMP files above, the contents only need to make the file exist.
    std::ofstream(path) << "PNG";
    PathOnly programs(installed({"pcmanfm-qt", "pcmanfm", "hsetroot", "xwallpaper", "feh"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.back());
        std::vector<std::string> calls;
        platform::ProgramWallpaper settings(c.program, [&calls](const std::vector<std::string>& arguments) {
            calls.push_back(joined(arguments));
            return true;
        });
        // showSpanned spans the picture across the desktop. For pcmanfm this is the "screen" mode,
        // while pcmanfm-qt gets "center" with its per-screen setting handled in its settings file.
        settings.showSpanned(path.string());
        EXPECT_EQ(calls, withPath(c.expected, path.string()));
    }
}

// With several monitors the root window's programs centre a whole copy on
// each, drawn over its neighbour: each monitor gets its own centred piece
// instead, in one picture of the desktop the program spans as it is. Tiled,
// or on one monitor, the program's own placement stays.
TEST_F(HelperPrograms, ACentredPictureOnSeveralMonitorsShowsEachItsOwnPiece)
{
    // Two side-by-side monitors: the desktop is 1600 + 1280 = 2880 wide and max(1200, 1024) = 1200
    // high.
    const std::vector<picture::ScreenArea> monitors = {{0, 0, 1600, 1200}, {1600, 0, 1280, 1024}};
    const picture::Bitmap original = testdoc::patterned(1600, 1200);
    const fs::path path = folder / "a.bmp";
    picture::savePictureFile(path.string(), original);
    PathOnly programs(installed({"hsetroot", "xwallpaper", "feh"}));
    const struct {
        WallpaperProgram program;
        const char* spans;
        const char* tiles;    // then the picture's path
        const char* centres;  // on one monitor
    } cases[] = {
        {WallpaperProgram::Hsetroot, "hsetroot -root -center ", "hsetroot -tile ", "hsetroot -center "},
        {WallpaperProgram::Feh, "feh --no-xinerama --bg-center ", "feh --bg-tile ", "feh --bg-center "},
        {WallpaperProgram::Xwallpaper, "xwallpaper --no-randr --center ", "xwallpaper --tile ", "xwallpaper --center "},
    };
    auto showsOriginalAt = [&](const picture::Bitmap& shown, int32_t x, int32_t y, int32_t fromX, int32_t fromY,
                               int32_t width, int32_t height) {
        for (int32_t row = 0; row < height; ++row)
            if (std::memcmp(shown.row(y + row) + 3 * x, original.row(fromY + row) + 3 * fromX, 3 * size_t(width)))
                return ::testing::AssertionFailure() << "row " << y + row << " differs";
        return ::testing::AssertionSuccess();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spans);
        std::vector<std::string> calls;
        auto record = [&calls](const std::vector<std::string>& arguments) {
            calls.push_back(joined(arguments));
            return true;
        };
        // Only the third member of the desktop facts is given: the two monitors.
        platform::ProgramWallpaper settings(c.program, record, {{}, {}, monitors});
        platform::setWallpaper(settings, path.string(), false);
        // A centred picture on several monitors becomes one spanned call on a composed picture,
        // not one call per monitor.
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_TRUE(calls[0].starts_with(c.spans)) << calls[0];
        // What follows the spanning arguments is the path of the composed picture, which must lie
        // in the wallpaper folder under a "desktop-" name.
        const std::string composed = calls[0].substr(std::strlen(c.spans));
        EXPECT_TRUE(composed.starts_with(platform::wallpaperFolderPath() + "/desktop-")) << composed;
        const picture::Bitmap shown = picture::openPictureFile(composed);
        ASSERT_EQ(shown.width(), 2880);
        ASSERT_EQ(shown.height(), 1200);
        EXPECT_TRUE(showsOriginalAt(shown, 0, 0, 0, 0, 1600, 1200));
        // The second monitor gets the middle of the 1600 by 1200 picture: (1600 - 1280) / 2 = 160
        // across and (1200 - 1024) / 2 = 88 down.
        EXPECT_TRUE(showsOriginalAt(shown, 1600, 0, 160, 88, 1280, 1024));  // the middle, not the left
        // Below the second monitor's 1024 rows, its columns 1600 to 2879 must be all zero bytes.
        for (int32_t y = 1024; y < 1200; ++y)
            ASSERT_TRUE(std::all_of(shown.row(y) + 3 * 1600, shown.row(y) + 3 * 2880, [](uint8_t v) { return v == 0; }));
        // Removes the composed file before the next case.
        fs::remove(composed);

        calls.clear();
        // Tiled, the program's own placement stays, with the original path and no composed
        // picture.
        platform::setWallpaper(settings, path.string(), true);
        EXPECT_EQ(calls, std::vector<std::string>{c.tiles + path.string()});

        calls.clear();
        // The same program with only the first monitor centres the original itself.
        platform::ProgramWallpaper oneMonitor(c.program, record, {{}, {}, {monitors[0]}});
        platform::setWallpaper(oneMonitor, path.string(), false);
        EXPECT_EQ(calls, std::vector<std::string>{c.centres + path.string()});
    }
}

// A program that refuses an existing picture file (xwallpaper cannot read
// BMP) or a desktop that is not running is the setting error, not silence.
TEST_F(HelperPrograms, APictureTheProgramRefusesOrADesktopNotRunningIsTheSettingError)
{
    const fs::path path = folder / "sea.bmp";
    std::ofstream(path) << "BM";
    PathOnly programs(installed({"xwallpaper", "pcmanfm-qt"}));
    // The runner reports failure for every call, so both placing and spanning must throw rather
    // than return quietly.
    platform::ProgramWallpaper refusing(WallpaperProgram::Xwallpaper, [](const std::vector<std::string>&) {
        return false;
    });
    EXPECT_THROW(platform::setWallpaper(refusing, path.string(), false), picture::Error);
    EXPECT_THROW(refusing.showSpanned(path.string()), picture::Error);

    std::vector<std::string> calls;
    // The first member of the desktop facts is a check that answers false here. The empty calls
    // list shows that pcmanfm-qt is never asked once that check fails.
    platform::ProgramWallpaper notRunning(
        WallpaperProgram::PcmanfmQt,
        [&calls](const std::vector<std::string>& arguments) {
            calls.push_back(joined(arguments));
            return true;
        },
        {[] { return false; }, {}});
    EXPECT_THROW(platform::setWallpaper(notRunning, path.string(), false), picture::Error);
    EXPECT_THROW(notRunning.showSpanned(path.string()), picture::Error);
    EXPECT_TRUE(calls.empty());
}

// The root window's picture is gone with the X server: the restore step runs
// the program again with the same arguments, whatever the path holds, and
// an autostart entry runs the step.
TEST_F(HelperPrograms, TheRootWindowsRestoreStepRunsTheProgramAgainAsItRan)
{
    // The path adds quotes and a percent sign to the earlier awkward characters. The restore
    // script must hand it back unchanged.
    const fs::path path = folder / "a b;$(x)'\"%" / "海.png";
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "PNG";
    fs::create_directories(folder / "bin");
    // This hsetroot is a shell script that writes each argument on its own line to the file named
    // by RECORD.
    std::ofstream(folder / "bin" / "hsetroot") << "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > \"$RECORD\"\n";
    // owner_all includes the execute bit the script needs to be run through PATH.
    fs::permissions(folder / "bin" / "hsetroot", fs::perms::owner_all);
    PathOnly programs(folder / "bin");
    // The runner only reports success. The real desktop facts for hsetroot are what make
    // showSpanned write the restore step.
    platform::ProgramWallpaper settings(WallpaperProgram::Hsetroot, [](const std::vector<std::string>&) { return true; },
                                        platform::programDesktop(WallpaperProgram::Hsetroot, ""));
    settings.showSpanned(path.string());

    const std::string record = (folder / "record").string();
    ::setenv("RECORD", record.c_str(), 1);
    std::string script = platform::restoreScriptPath();
    gchar* argv[] = {const_cast<gchar*>("/bin/sh"), script.data(), nullptr};
    gint status = -1;
    // G_SPAWN_DEFAULT does not search PATH, so /bin/sh is given by its full path and the script as
    // its argument.
    ASSERT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr, &status,
                             nullptr));
    std::ifstream recorded(record);
    std::stringstream text;
    text << recorded.rdbuf();
    // The restore step repeats the spanned call exactly: -root, -center and the path as one
    // argument.
    EXPECT_EQ(text.str(), "-root\n-center\n" + path.string() + "\n");

    GKeyFile* entry = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(
        entry, (std::string(g_get_user_config_dir()) + "/autostart/pictrim-wallpaper.desktop").c_str(),
        G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(entry, "Desktop Entry", "Exec", nullptr);
    gchar** words = nullptr;
    // Parsing Exec the way a shell would must yield the script path as one word, however it is
    // quoted.
    ASSERT_TRUE(g_shell_parse_argv(exec, nullptr, &words, nullptr));
    EXPECT_EQ(g_strv_length(words), 1u);
    EXPECT_EQ(std::string(words[0]), platform::restoreScriptPath());
    g_strfreev(words);
    g_free(exec);
    g_key_file_free(entry);
}

// pcmanfm-qt writes the picture to its settings file but not the placement:
// once the running desktop has written the path, the placement goes beside
// it, and a span shows the picture across all screens rather than on each.
TEST_F(HelperPrograms, PcmanfmQtsSettingsFileGetsThePlacementBesideThePicture)
{
    const fs::path path = folder / "sea.png";
    std::ofstream(path) << "PNG";
    const fs::path settingsFile = fs::path(g_get_user_config_dir()) / "pcmanfm-qt" / "lxqt" / "settings.conf";
    fs::create_directories(settingsFile.parent_path());
    PathOnly programs(installed({"pcmanfm-qt"}));
    // Stands in for the running desktop: the picture goes to its settings.
    auto desktop = [&](const std::vector<std::string>& arguments) {
        if (arguments[1] == "--set-wallpaper")
            std::ofstream(settingsFile) << "[Desktop]\nWallpaper=" << arguments[2]
                                        << "\nWallpaperMode=stretch\nPerScreenWallpaper=true\n";
        return true;
    };
    platform::ProgramDesktop real = platform::programDesktop(WallpaperProgram::PcmanfmQt, "");
    platform::ProgramWallpaper settings(WallpaperProgram::PcmanfmQt, desktop, {{}, real.keep});
    // Reads one key of the Desktop group, giving an empty string when the file or the key is
    // missing.
    auto stored = [&settingsFile](const char* key) {
        GKeyFile* file = g_key_file_new();
        std::string value;
        if (g_key_file_load_from_file(file, settingsFile.c_str(), G_KEY_FILE_NONE, nullptr))
            if (gchar* text = g_key_file_get_value(file, "Desktop", key, nullptr)) {
                value = text;
                g_free(text);
            }
        g_key_file_free(file);
        return value;
    };
    // Tiling rewrites the mode beside the picture and leaves the per-screen setting true.
    platform::setWallpaper(settings, path.string(), true);
    EXPECT_EQ(stored("WallpaperMode"), "tile");
    EXPECT_EQ(stored("PerScreenWallpaper"), "true");
    // Spanning writes centre and turns per-screen pictures off, so one picture covers all screens.
    settings.showSpanned(path.string());
    EXPECT_EQ(stored("WallpaperMode"), "center");
    EXPECT_EQ(stored("PerScreenWallpaper"), "false");
    // Removes the whole pcmanfm-qt folder created under the user's config folder.
    fs::remove_all(settingsFile.parent_path().parent_path());
}

}  // namespace
