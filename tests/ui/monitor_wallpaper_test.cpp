// The wallpaper across monitors, between the picture file and a desktop that
// records what it is handed: which pictures each kind of desktop gets, what
// the pieces hold, what stays kept in the folder, and what a failure leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../picture/TestPictures.h"
#include "SessionBusFixture.h"
#include "picture/BmpWriter.h"
#include "picture/Error.h"
#include "picture/PictureFiles.h"
#include "platform/DesktopWallpaper.h"
#include "platform/MonitorWallpaper.h"

namespace fs = std::filesystem;
using picture::Bitmap;
using platform::Monitor;
using platform::MonitorPicture;
using platform::MonitorWallpapers;
using testpictures::placeColoured;

namespace {

// Two small monitors side by side, the right one lower and shorter.
const std::vector<Monitor> twoMonitors{
    {"DP-1", {{0, 0, 16, 12}, 0, 0}, {0, 0, 16, 12}},
    {"HDMI-1", {{16, 2, 12, 10}, 0, 0}, {16, 2, 12, 10}},
};

// The pixel as "x,y" of the picture it came from, or "black".
std::string placeAt(const Bitmap& b, int32_t x, int32_t y)
{
    const uint8_t* p = b.row(y) + 3 * x;
    if (p[2] == 0)
        return "black";
    return std::to_string(p[0]) + "," + std::to_string(p[1]);
}

class MonitorWallpaper : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = makeTemporaryFolder("pictrim-monitors");
        picturePath = (root / "photo 写真.bmp").string();
        picture::saveBmpFile(picturePath, placeColoured(28, 12));
    }
    void TearDown() override { fs::remove_all(root); }

    // A desktop with one picture for all, one with a picture per monitor, or both.
    MonitorWallpapers desktop(bool spans, bool perMonitor)
    {
        MonitorWallpapers d;
        if (spans)
            d.showSpanned = [this](const std::string& path) {
                if (refuses)
                    platform::failPlacement("refused");
                spanned.push_back(path);
            };
        if (perMonitor)
            d.showOnMonitors = [this](const std::vector<MonitorPicture>& pictures) {
                if (refuses)
                    platform::failPlacement("refused");
                for (const MonitorPicture& p : pictures)
                    onMonitor.push_back({p.monitor->name, p.path});
            };
        return d;
    }

    std::vector<std::string> keptFiles() const
    {
        std::vector<std::string> names;
        if (fs::exists(root / "kept"))
            for (const auto& entry : fs::directory_iterator(root / "kept"))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    std::string picturePath;
    bool refuses = false;
    std::vector<std::string> spanned;
    std::vector<std::pair<std::string, std::string>> onMonitor;
};

TEST_F(MonitorWallpaper, ADesktopWithOneSpanModeGetsOnePictureOfTheDesktopsSize)
{
    platform::WallpaperFolder kept((root / "kept").string());
    platform::spanWallpaper(desktop(true, true), kept, picturePath, twoMonitors, {});
    ASSERT_EQ(spanned.size(), 1u);
    EXPECT_TRUE(onMonitor.empty());
    const Bitmap shown = picture::openPictureFile(spanned[0]);
    ASSERT_EQ(shown.width(), 28);
    ASSERT_EQ(shown.height(), 12);
    EXPECT_EQ(placeAt(shown, 0, 0), "0,0");
    EXPECT_EQ(placeAt(shown, 27, 11), "27,11");
    EXPECT_EQ(placeAt(shown, 20, 1), "black");  // above the lower monitor
    // Each monitor's piece kept beside it, for a later one-monitor command.
    ASSERT_EQ(keptFiles().size(), 3u);
    EXPECT_EQ(fs::path(spanned[0]).parent_path(), root / "kept");
}

TEST_F(MonitorWallpaper, ADesktopWithAPicturePerMonitorGetsEachMonitorsPiece)
{
    platform::WallpaperFolder kept((root / "kept").string());
    platform::spanWallpaper(desktop(false, true), kept, picturePath, twoMonitors, {});
    ASSERT_EQ(onMonitor.size(), 2u);
    EXPECT_EQ(onMonitor[0].first, "DP-1");
    EXPECT_EQ(onMonitor[1].first, "HDMI-1");
    const Bitmap right = picture::openPictureFile(onMonitor[1].second);
    ASSERT_EQ(right.width(), 12);
    ASSERT_EQ(right.height(), 10);
    EXPECT_EQ(placeAt(right, 0, 0), "16,2");
    EXPECT_EQ(placeAt(right, 11, 9), "27,11");
    EXPECT_EQ(keptFiles().size(), 2u);
}

// One monitor at a time on a desktop with one picture for all: the other
// monitor keeps the piece it was last given; the files of older pictures go.
TEST_F(MonitorWallpaper, OneMonitorOnAOnePictureDesktopIsComposedWithTheOthersKeptPiece)
{
    platform::WallpaperFolder kept((root / "kept").string());
    const MonitorWallpapers gnome = desktop(true, false);
    platform::spanWallpaper(gnome, kept, picturePath, twoMonitors, {});
    const std::string small = (root / "small.bmp").string();
    picture::saveBmpFile(small, placeColoured(4, 6));
    platform::setMonitorWallpaper(gnome, kept, small, twoMonitors, 0);

    ASSERT_EQ(spanned.size(), 2u);
    EXPECT_FALSE(fs::exists(spanned[0]));
    const Bitmap shown = picture::openPictureFile(spanned[1]);
    EXPECT_EQ(placeAt(shown, 6, 3), "0,0");  // the small picture centred on the left monitor
    EXPECT_EQ(placeAt(shown, 9, 8), "3,5");
    EXPECT_EQ(placeAt(shown, 5, 3), "black");
    EXPECT_EQ(placeAt(shown, 16, 2), "16,2");  // the right monitor as it was
    EXPECT_EQ(placeAt(shown, 27, 11), "27,11");
    EXPECT_EQ(keptFiles().size(), 3u);

    // The same for the right monitor, with nothing kept for the left.
    spanned.clear();
    platform::WallpaperFolder fresh((root / "fresh").string());
    platform::setMonitorWallpaper(gnome, fresh, small, twoMonitors, 1);
    const Bitmap alone = picture::openPictureFile(spanned.at(0));
    EXPECT_EQ(placeAt(alone, 0, 0), "black");
    EXPECT_EQ(placeAt(alone, 16 + 4, 2 + 2), "0,0");
}

// One monitor on a desktop with a picture per monitor: the new piece on it,
// and the others' kept pieces again (none kept yet: left alone).
TEST_F(MonitorWallpaper, OneMonitorOnAPerMonitorDesktopGetsItsPieceAndTheOthersTheirKeptOnes)
{
    platform::WallpaperFolder kept((root / "kept").string());
    platform::setMonitorWallpaper(desktop(true, true), kept, picturePath, twoMonitors, 1);
    EXPECT_TRUE(spanned.empty());
    ASSERT_EQ(onMonitor.size(), 1u);
    EXPECT_EQ(onMonitor[0].first, "HDMI-1");
    const Bitmap piece = picture::openPictureFile(onMonitor[0].second);
    EXPECT_EQ(placeAt(piece, 0, 0), "8,1");  // 28x12 centred on 12x10

    const std::string first = onMonitor[0].second;
    onMonitor.clear();
    platform::setMonitorWallpaper(desktop(true, true), kept, picturePath, twoMonitors, 0);
    ASSERT_EQ(onMonitor.size(), 2u);
    EXPECT_EQ(onMonitor[0].first, "DP-1");
    EXPECT_EQ(onMonitor[1], (std::pair<std::string, std::string>{"HDMI-1", first}));
}

// Whatever fails is the setting error, the files made for it are gone and
// what was kept stays.
TEST_F(MonitorWallpaper, EveryFailureIsTheSettingErrorAndLeavesTheKeptFilesAlone)
{
    platform::WallpaperFolder kept((root / "kept").string());
    platform::spanWallpaper(desktop(false, true), kept, picturePath, twoMonitors, {});
    const std::vector<std::string> before = keptFiles();
    const std::string notAPicture = (root / "text.bmp").string();
    std::ofstream(notAPicture) << "not a picture";

    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"the desktop refuses", [&] {
             refuses = true;
             platform::spanWallpaper(desktop(false, true), kept, picturePath, twoMonitors, {});
         }},
        {"one monitor refused", [&] {
             refuses = true;
             platform::setMonitorWallpaper(desktop(true, false), kept, picturePath, twoMonitors, 0);
         }},
        {"no such file", [&] { platform::spanWallpaper(desktop(true, true), kept, (root / "gone.bmp").string(), twoMonitors, {}); }},
        {"not a picture", [&] { platform::spanWallpaper(desktop(true, true), kept, notAPicture, twoMonitors, {}); }},
        {"no such monitor", [&] { platform::setMonitorWallpaper(desktop(true, true), kept, picturePath, twoMonitors, 2); }},
        {"no monitors", [&] { platform::spanWallpaper(desktop(true, true), kept, picturePath, {}, {}); }},
        {"a desktop that takes nothing", [&] {
             platform::spanWallpaper(desktop(false, false), kept, picturePath, twoMonitors, {});
         }},
        {"a folder it cannot write", [&] {
             platform::WallpaperFolder locked((root / "text.bmp" / "kept").string());
             platform::spanWallpaper(desktop(true, true), locked, picturePath, twoMonitors, {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refuses = false;
        try {
            c.run();
            ADD_FAILURE() << "expected the setting error";
        } catch (const picture::Error& e) {
            EXPECT_EQ(std::string(e.what()), "'TileWallpaper' の設定に失敗しました");
        }
        EXPECT_EQ(keptFiles(), before);
    }
}

}  // namespace
