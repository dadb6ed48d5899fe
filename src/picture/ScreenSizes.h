#pragma once
// Frame sizes for today's screens: the common sizes of current monitors, and
// the whole desktop as one picture when several monitors make it up. Sizes
// and places are in device pixels, the pixels a wallpaper is made of.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "FramePresets.h"

namespace picture {

// One monitor's place on the desktop.
struct ScreenArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

struct WideScreen {
    FramePreset size;
    const char* aspect;  // the shape it is sold as
};

// The sizes current screens come in, smallest first.
inline constexpr std::array<WideScreen, 11> wideScreens{{
    {{1366, 768}, "16:9"},
    {{1600, 900}, "16:9"},
    {{1920, 1080}, "16:9"},
    {{1920, 1200}, "16:10"},
    {{2560, 1080}, "21:9"},
    {{2560, 1440}, "16:9"},
    {{2560, 1600}, "16:10"},
    {{3440, 1440}, "21:9"},
    {{3840, 2160}, "16:9"},
    {{5120, 1440}, "32:9"},
    {{5120, 2880}, "16:9"},
}};

// The smallest area holding every monitor, and its size; empty for no monitors.
ScreenArea desktopBounds(std::span<const ScreenArea> monitors);
FramePreset desktopSpan(std::span<const ScreenArea> monitors);

// "W*H", as the preset captions write a size.
std::string sizeCaption(FramePreset size);

}  // namespace picture
