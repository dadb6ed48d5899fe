#pragma once
// The wallpaper of GNOME and its relatives, Cinnamon and MATE: their
// background schemas in GSettings. GIO stays out of this header: its D-Bus
// headers clash with Qt's `signals` keyword in the files that include both.
#include "platform/DesktopWallpaper.h"

typedef struct _GSettingsSchemaSource GSettingsSchemaSource;
typedef struct _GSettingsBackend GSettingsBackend;

namespace platform {

struct BackgroundSchema;

// Whose schema: GNOME's serves GNOME, Ubuntu, Budgie, Unity and Pantheon.
enum class GsettingsDesktop { Gnome, Cinnamon, Mate };

class GioDesktopSettings : public DesktopSettings {
public:
    // `schemas` null for the schemas installed on the system, `backend` null
    // for the backend GIO chooses.
    explicit GioDesktopSettings(GsettingsDesktop desktop, GSettingsSchemaSource* schemas = nullptr,
                                GSettingsBackend* backend = nullptr);
    ~GioDesktopSettings() override;
    GioDesktopSettings(const GioDesktopSettings&) = delete;
    GioDesktopSettings& operator=(const GioDesktopSettings&) = delete;

    void writePlacement(bool tiled) override;
    bool setPicture(const std::string& path) override;

    // A picture of the desktop's size across all monitors: the `spanned`
    // placement, then the picture. Throws the setting error.
    void showSpanned(const std::string& path);

private:
    // The placement key's value; the setting error where it is not kept.
    void writeOptions(const char* options);

    const BackgroundSchema& schema_;
    GSettingsSchemaSource* schemas_;  // a reference of our own, or null for the system's
    GSettingsBackend* backend_;       // likewise
};

}  // namespace platform
