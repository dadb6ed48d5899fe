#pragma once
// pcmanfm-qt's settings file, which keeps its desktop's wallpaper for the
// next start: it writes the picture there itself, but not the placement.
#include <string>

namespace platform {

// Waits a moment for a profile's settings file ($XDG_CONFIG_HOME/pcmanfm-qt/
// PROFILE/settings.conf) to name `path` as the wallpaper, as the running
// desktop writes it, and writes the placement beside it: `mode` "center" or
// "tile", or "span" for a picture of the desktop's size centred on the whole
// desktop rather than on each screen. False when no profile names the path.
bool keepPcmanfmQtPlacement(const std::string& path, const std::string& mode);

// pcmanfm-qt's name of a placement: "span" is its "center" on the whole desktop.
std::string pcmanfmQtMode(const std::string& mode);

}  // namespace platform
