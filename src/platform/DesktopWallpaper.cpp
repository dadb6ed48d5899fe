#include "DesktopWallpaper.h"

#include <gio/gio.h>

#include <memory>

#include "picture/Error.h"
#include "picture/Names.h"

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

struct DesktopName {
    std::string_view name;
    const BackgroundSchema& schema;
};

constexpr DesktopName knownDesktops[] = {
    {"GNOME", gnomeBackground},   {"Ubuntu", gnomeBackground},        {"Budgie", gnomeBackground},
    {"Unity", gnomeBackground},   {"Pantheon", gnomeBackground},      {"Cinnamon", cinnamonBackground},
    {"X-Cinnamon", cinnamonBackground}, {"MATE", mateBackground},
};

const BackgroundSchema* schemaNamed(std::string_view desktop)
{
    for (const DesktopName& known : knownDesktops)
        if (picture::equalsIgnoringAsciiCase(known.name, desktop))
            return &known.schema;
    return nullptr;
}

// XDG_CURRENT_DESKTOP lists names, most specific first ("ubuntu:GNOME");
// the first one we know decides, and GNOME's schema serves all others.
const BackgroundSchema& schemaForDesktop(std::string_view currentDesktop)
{
    while (!currentDesktop.empty()) {
        size_t colon = currentDesktop.find(':');
        if (const BackgroundSchema* schema = schemaNamed(currentDesktop.substr(0, colon)))
            return *schema;
        currentDesktop = colon == std::string_view::npos ? std::string_view() : currentDesktop.substr(colon + 1);
    }
    return gnomeBackground;
}

std::string currentDesktopFromEnvironment()
{
    const char* value = g_getenv("XDG_CURRENT_DESKTOP");
    return value ? value : "";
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

// Empty when the path cannot be put in a URI (a relative path).
std::string fileUri(const std::string& path)
{
    GError* error = nullptr;
    std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(path.c_str(), nullptr, &error), g_free);
    g_clear_error(&error);
    return uri ? std::string(uri.get()) : std::string();
}

}  // namespace

void setWallpaper(DesktopSettings& settings, const std::string& path, bool tiled)
{
    settings.writePlacement(tiled);
    settings.setPicture(path);
}

GioDesktopSettings::GioDesktopSettings() : GioDesktopSettings(currentDesktopFromEnvironment(), nullptr) {}

GioDesktopSettings::GioDesktopSettings(std::string_view currentDesktop, GSettingsSchemaSource* schemas)
    : schema_(schemaForDesktop(currentDesktop)), schemas_(schemas ? g_settings_schema_source_ref(schemas) : nullptr)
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
        throw picture::Error(picture::ErrorKind::Unsupported, std::string(picture::messages::wallpaperSettingFailed),
                             std::string(placementKey) + " of " + schema_.id + " not set: schema missing or value refused");
}

// Like the system call it stands in for, this refuses a file that is not
// there rather than point the desktop at nothing.
bool GioDesktopSettings::setPicture(const std::string& path)
{
    if (!g_path_is_absolute(path.c_str()) || !g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR))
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
