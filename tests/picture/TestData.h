#pragma once
// The files the tests read and did not make, by name: "bmpsuite/..." (the
// BMP Suite) and "jpeg/..." (libjpeg's test pictures) in the test-data
// folder, and "photos/..." from Debian's wallpaper packages, which
// tools/install-deps.sh --tests installs. The folder is PICTRIM_TESTDATA of
// the environment, else the one configured; a clone may lack it, and the
// tests that need it then skip, saying what to set.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string testDataFolder()
{
    const char* set = std::getenv("PICTRIM_TESTDATA");
    return set && *set ? set : PICTRIM_TESTDATA;
}

// The photographs, byte for byte the files the Debian packages install.
struct Photo {
    std::string_view name;
    const char* path;
};
inline constexpr Photo photos[] = {
    // plasma-workspace-wallpapers: 2560 x 1600, baseline 4:2:0
    {"photos/eveningglow.jpg", "/usr/share/wallpapers/EveningGlow/contents/images/2560x1600.jpg"},
    // plasma-workspace-wallpapers: 2560 x 1600, grayscale
    {"photos/grey.jpg", "/usr/share/wallpapers/Grey/contents/images/2560x1600.jpg"},
    // lomiri-wallpapers-20.04: 6028 x 3391, baseline 4:2:2
    {"photos/kleiber.jpg", "/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg"},
    // mate-backgrounds: 1920 x 1280, baseline 4:2:2
    {"photos/storm.jpg", "/usr/share/backgrounds/mate/nature/Storm.jpg"},
};

// A test file by its name, as "jpeg/testorig.jpg" or "photos/storm.jpg".
inline std::string testDataPath(const std::string& name)
{
    for (const Photo& photo : photos)
        if (photo.name == name)
            return photo.path;
    return testDataFolder() + "/" + name;
}

// Why a test reading this file, or this part of the test-data folder
// ("bmpsuite", "jpeg/testorig.jpg"), cannot run here; nothing when it can.
inline std::optional<std::string> missingTestData(std::string_view name)
{
    const std::string part(name.substr(0, name.find('/')));
    if (part.empty() || part == "photos" || std::filesystem::is_directory(testDataFolder() + "/" + part))
        return std::nullopt;
    const std::string what = part == "bmpsuite" ? "the BMP Suite" : part == "jpeg" ? "libjpeg's test pictures" : part;
    return "needs " + what + ": set PICTRIM_TESTDATA to the test-data folder holding " + part + "/ (not in " +
           testDataFolder() + ")";
}

}  // namespace testsupport

// Skips the test, in one line naming what to set, where the test-data folder
// lacks what it reads.
#define SKIP_WITHOUT_TEST_DATA(name)                                                           \
    if (const auto missingTestData_ = testsupport::missingTestData(name); !missingTestData_) { \
    } else                                                                                     \
        GTEST_SKIP() << *missingTestData_
