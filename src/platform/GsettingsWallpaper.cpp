#include "GsettingsWallpaper.h"

#include <gio/gio.h>

namespace platform {

// Where one desktop keeps its background.
struct BackgroundSchema {
    const char* id;
    const char* pictureKey;
    const char* darkPictureKey;  // set as well where the schema has it
    bool pictureAsUri;           // the file's URI, else the path itself
};

namespace {

constexpr BackgroundSchema gnomeBackground{"org.gnome.desktop.background", "picture-uri", "picture-uri-dark", true};
constexpr BackgroundSchema cinnamonBackground{"org.cinnamon.desktop.background", "picture-uri", nullptr, true};
constexpr BackgroundSchema mateBackground{"org.mate.background", "picture-filename", nullptr, false};

constexpr const char* placementKey = "picture-options";

const BackgroundSchema& schemaOf(GsettingsDesktop desktop)
{
    switch (desktop) {
    case GsettingsDesktop::Cinnamon:
        return cinnamonBackground;
    case GsettingsDesktop::Mate:
        return mateBackground;
    case GsettingsDesktop::Gnome:
        break;
    }
    return gnomeBackground;
}

// The settings of one schema. GIO aborts the process on a schema or key it
// does not know, so both are looked up before they are used; a schema that is
// not installed leaves the settings unopened.
class SchemaSettings {
public:
    SchemaSettings(const char* id, GSettingsSchemaSource* source)
    {
        if (!source)
            source = g_settings_schema_source_get_default();
        if (source)
            schema_ = g_settings_schema_source_lookup(source, id, TRUE);
        if (schema_)
            settings_ = g_settings_new_full(schema_, nullptr, nullptr);
    }
    ~SchemaSettings()
    {
        if (settings_) {
            g_settings_sync();
            g_object_unref(settings_);
        }
        if (schema_)
            g_settings_schema_unref(schema_);
    }
    SchemaSettings(const SchemaSettings&) = delete;
    SchemaSettings& operator=(const SchemaSettings&) = delete;

    bool hasKey(const char* key) const { return schema_ && g_settings_schema_has_key(schema_, key); }

    // False when the schema is missing, the key is missing or is no string
    // key, the value is outside the key's range, or the key is locked.
    bool setString(const char* key, const std::string& value)
    {
        if (!settings_ || !hasKey(key) || !g_utf8_validate(value.c_str(), -1, nullptr))
            return false;
        GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema_, key);
        GVariant* variant = g_variant_ref_sink(g_variant_new_string(value.c_str()));
        bool accepted = g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_STRING) &&
                        g_settings_schema_key_range_check(schemaKey, variant) &&
                        g_settings_set_value(settings_, key, variant);
        g_variant_unref(variant);
        g_settings_schema_key_unref(schemaKey);
        return accepted;
    }

private:
    GSettingsSchema* schema_ = nullptr;
    GSettings* settings_ = nullptr;
};

}  // namespace

GioDesktopSettings::GioDesktopSettings(GsettingsDesktop desktop, GSettingsSchemaSource* schemas)
    : schema_(schemaOf(desktop)), schemas_(schemas ? g_settings_schema_source_ref(schemas) : nullptr)
{
}

GioDesktopSettings::~GioDesktopSettings()
{
    if (schemas_)
        g_settings_schema_source_unref(schemas_);
}

void GioDesktopSettings::writePlacement(bool tiled)
{
    SchemaSettings settings(schema_.id, schemas_);
    if (!settings.setString(placementKey, tiled ? "wallpaper" : "centered"))
        failPlacement();
}

bool GioDesktopSettings::setPicture(const std::string& path)
{
    if (!isPictureFile(path))
        return false;
    std::string value = schema_.pictureAsUri ? fileUri(path) : path;
    if (value.empty())
        return false;
    SchemaSettings settings(schema_.id, schemas_);
    bool taken = settings.setString(schema_.pictureKey, value);
    if (taken && schema_.darkPictureKey && settings.hasKey(schema_.darkPictureKey))
        taken = settings.setString(schema_.darkPictureKey, value);
    return taken;
}

}  // namespace platform
