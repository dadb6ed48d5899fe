#pragma once
// The connected monitors as the wallpaper across them needs them.
#include <QString>

#include <optional>
#include <vector>

#include "picture/DesktopPieces.h"
#include "platform/MonitorWallpaper.h"

class QScreen;

namespace platform {

// A monitor's place in device pixels. Qt's own geometry of a scaled screen
// is rounded to whole logical pixels, and multiplied back it can be a pixel
// off; the platform's screen has it as the window system gives it.
picture::ScreenArea monitorDeviceArea(const QScreen& screen);

// The monitors in the order Qt lists them (the order of Area > 現在の画面):
// connector name, device pixels, physical size and logical place.
std::vector<Monitor> currentMonitors();

// The whole-desktop frame at the monitors' physical sizes with the kept bezel
// gaps (see BezelGaps.h), and each monitor's part of it; nothing when a monitor does not tell
// its physical size or touches no other.
std::optional<picture::RealSizeFrame> realSizeDesktopFrame();

}  // namespace platform
