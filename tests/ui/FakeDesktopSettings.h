#pragma once
// Desktop settings that record what the program asks of them, for the tests
// of the wallpaper commands.
#include <string>
#include <vector>

#include "picture/Error.h"
#include "platform/DesktopWallpaper.h"

class FakeDesktopSettings : public platform::DesktopSettings {
public:
    // Each call in order: "placement 0" (centred), "placement 1" (tiled), "picture PATH".
    std::vector<std::string> calls;
    bool placementFails = false;
    bool pictureTaken = true;

    void writePlacement(bool tiled) override
    {
        if (placementFails)
            throw picture::Error(picture::ErrorKind::Unsupported, "'TileWallpaper' の設定に失敗しました");
        calls.push_back(tiled ? "placement 1" : "placement 0");
    }
    bool setPicture(const std::string& path) override
    {
        calls.push_back("picture " + path);
        return pictureTaken;
    }
};
