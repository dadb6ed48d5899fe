#include "GsettingsWallpaper.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <algorithm>
#include <string_view>

#include "platform/SessionBus.h"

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
constexpr const char* spanned = "spanned";
constexpr const char* dconfService = "ca.desrt.dconf";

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

// GSettings and its backend (the keyfile's file monitor above all) deliver
// what they hear to the main context that was the thread's own when they
// were made; the default one is the interface thread's, which would then
// reload the backend's file while a worker writes to it. Every use here runs
// under one context of its own instead, and takes its deliveries on the
// thread that uses the settings, one use after the other.
class OwnMainContext {
public:
    OwnMainContext() { g_main_context_push_thread_default(context()); }
    ~OwnMainContext()
    {
        while (g_main_context_iteration(context(), FALSE)) {
        }
        g_main_context_pop_thread_default(context());
    }
    OwnMainContext(const OwnMainContext&) = delete;
    OwnMainContext& operator=(const OwnMainContext&) = delete;

private:
    static GMainContext* context()
    {
        static GMainContext* const own = g_main_context_new();
        return own;
    }
};

// The settings of one schema. GIO aborts the process on a schema or key it
// does not know, so both are looked up before they are used; a schema that is
// not installed leaves the settings unopened.
class SchemaSettings {
public:
    SchemaSettings(const char* id, GSettingsSchemaSource* source, GSettingsBackend* backend)
    {
        if (!source)
            source = g_settings_schema_source_get_default();
        if (source)
            schema_ = g_settings_schema_source_lookup(source, id, TRUE);
        if (schema_)
            settings_ = g_settings_new_full(schema_, backend, nullptr);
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
    OwnMainContext context_;  // first made, last gone
    GSettingsSchema* schema_ = nullptr;
    GSettings* settings_ = nullptr;
};

// dconf's backend takes every value and hands it to its service on the
// session bus; with no bus, or no service there, it keeps nothing and says
// nothing. Other backends write where they are.
bool valuesAreKept(GSettingsBackend* backend)
{
    if (!backend)
        backend = g_settings_backend_get_default();
    if (std::string_view(G_OBJECT_TYPE_NAME(backend)) != "DConfSettingsBackend")
        return true;
    SessionBus bus(sessionBusAddress());
    if (!bus.connected())
        return false;
    std::vector<std::string> names = bus.names();
    std::vector<std::string> activatable = bus.activatableNames();
    names.insert(names.end(), activatable.begin(), activatable.end());
    return std::find(names.begin(), names.end(), dconfService) != names.end();
}

}  // namespace

GioDesktopSettings::GioDesktopSettings(GsettingsDesktop desktop, GSettingsSchemaSource* schemas,
                                       GSettingsBackend* backend)
    : schema_(schemaOf(desktop)), schemas_(schemas ? g_settings_schema_source_ref(schemas) : nullptr),
      backend_(backend ? static_cast<GSettingsBackend*>(g_object_ref(backend)) : nullptr)
{
}

GioDesktopSettings::~GioDesktopSettings()
{
    if (schemas_)
        g_settings_schema_source_unref(schemas_);
    if (backend_)
        g_object_unref(backend_);
}

void GioDesktopSettings::writeOptions(const char* options)
{
    SchemaSettings settings(schema_.id, schemas_, backend_);
    if (!valuesAreKept(backend_))
        failPlacement("the settings' service is out of reach");
    if (!settings.setString(placementKey, options))
        failPlacement("the placement key cannot be written");
}

void GioDesktopSettings::writePlacement(bool tiled)
{
    writeOptions(tiled ? "wallpaper" : "centered");
}

bool GioDesktopSettings::setPicture(const std::string& path)
{
    if (!isPictureFile(path))
        return false;
    std::string value = schema_.pictureAsUri ? fileUri(path) : path;
    if (value.empty())
        return false;
    SchemaSettings settings(schema_.id, schemas_, backend_);
    bool taken = settings.setString(schema_.pictureKey, value);
    if (taken && schema_.darkPictureKey && settings.hasKey(schema_.darkPictureKey))
        taken = settings.setString(schema_.darkPictureKey, value);
    return taken;
}

void GioDesktopSettings::showSpanned(const std::string& path)
{
    writeOptions(spanned);
    if (!setPicture(path))
        failPlacement("the picture key cannot be written");
}

}  // namespace platform
