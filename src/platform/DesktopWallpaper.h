#pragma once
// The desktop's wallpaper settings: the placement ("TileWallpaper": centred or
// tiled) and the picture, behind one interface with a stand-in per desktop
// (see DesktopChoice.h for which one a session gets).
#include <string>

namespace platform {

class DesktopSettings {
public:
    virtual ~DesktopSettings() = default;

    // Writes the placement: tiled ("1") or centred ("0"). Throws
    // picture::Error "'TileWallpaper' の設定に失敗しました" when the
    // desktop's settings, service or tool cannot be reached or the value
    // cannot be written.
    virtual void writePlacement(bool tiled) = 0;

    // Asks the desktop to show the picture file at `path` (an absolute path,
    // in the file system's encoding) as its wallpaper, with the placement
    // written last. False when it is not taken: a relative path, no such
    // file, the settings out of reach. A file shown already is read again,
    // so that a picture saved over it appears.
    virtual bool setPicture(const std::string& path) = 0;
};

// The wallpaper command: the placement first, so that the desktop finds it in
// place when the picture changes, then the picture. When the placement fails
// the error goes up and the picture is left as it was; a picture file the
// desktop does not take is the same error, but a path that names no file is
// passed over, as the desktop would pass over it.
void setWallpaper(DesktopSettings& settings, const std::string& path, bool tiled);

// Throws the placement failure every stand-in reports; `reason` says what
// failed, for tests and logs (the user sees only the message).
[[noreturn]] void failPlacement(std::string reason = {});

// True for an absolute path naming a regular file: the only pictures handed
// to a desktop, which would otherwise show nothing in place of the old one.
bool isPictureFile(const std::string& path);

// The file's URI ("file:///..."); empty when the path cannot be put in one.
std::string fileUri(const std::string& path);

}  // namespace platform
