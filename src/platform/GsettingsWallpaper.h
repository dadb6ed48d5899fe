#pragma once
// The wallpaper of GNOME and its relatives, Cinnamon and MATE: their
// background schemas in GSettings. GIO stays out of this header: its D-Bus
// headers clash with Qt's `signals` keyword in the files that include both.
#include "platform/DesktopWallpaper.h"

typedef struct _GSettingsSchemaSource GSettingsSchemaSource;

namespace platform {

struct BackgroundSchema;

// Whose schema: GNOME's serves GNOME, Ubuntu, Budgie, Unity and Pantheon.
enum class GsettingsDesktop { Gnome, Cinnamon, Mate };

class GioDesktopSettings : public DesktopSettings {
public:
    // `schemas` null for the schemas installed on the system.
    explicit GioDesktopSettings(GsettingsDesktop desktop, GSettingsSchemaSource* schemas = nullptr);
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
