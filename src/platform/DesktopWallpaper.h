#pragma once
// The desktop's wallpaper settings: the placement ("TileWallpaper": centred or
// tiled) and the picture. GIO stays out of this header: its D-Bus headers
// clash with Qt's `signals` keyword in the files that include both.
#include <string>
#include <string_view>

typedef struct _GSettingsSchemaSource GSettingsSchemaSource;

namespace platform {

struct BackgroundSchema;

class DesktopSettings {
public:
    virtual ~DesktopSettings() = default;

    // Writes the placement: tiled ("1") or centred ("0"). Throws
    // picture::Error "'TileWallpaper' の設定に失敗しました" when the
    // desktop's settings cannot be opened or the value cannot be written.
    virtual void writePlacement(bool tiled) = 0;

    // Asks the desktop to show the picture file at `path` (an absolute path,
    // in the file system's encoding) as its wallpaper. False when it is not
    // taken: a relative path, no such file, the settings out of reach.
    virtual bool setPicture(const std::string& path) = 0;
};

// The wallpaper command: the placement first, so that the desktop finds it in
// place when the picture changes, then the picture. When the placement fails
// the error goes up and the picture is left as it was; a picture the desktop
// does not take is not reported.
void setWallpaper(DesktopSettings& settings, const std::string& path, bool tiled);

// The background settings of the running desktop, through GSettings: GNOME's
// schema and its relatives, Cinnamon's, or MATE's, by XDG_CURRENT_DESKTOP.
class GioDesktopSettings : public DesktopSettings {
public:
    // The desktop named by XDG_CURRENT_DESKTOP, the schemas installed on the system.
    GioDesktopSettings();
    // `currentDesktop` as XDG_CURRENT_DESKTOP spells it (a colon-separated
    // list); `schemas` null for the schemas installed on the system.
    GioDesktopSettings(std::string_view currentDesktop, GSettingsSchemaSource* schemas);
    ~GioDesktopSettings() override;
    GioDesktopSettings(const GioDesktopSettings&) = delete;
    GioDesktopSettings& operator=(const GioDesktopSettings&) = delete;

    void writePlacement(bool tiled) override;
    bool setPicture(const std::string& path) override;

private:
    const BackgroundSchema& schema_;
    GSettingsSchemaSource* schemas_;  // a reference of our own, or null for the system's
};

}  // namespace platform
