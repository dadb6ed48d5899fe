#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FakeDesktopSettings.h"
#include "SessionBusFixture.h"
#include "picture/Error.h"
#include "platform/GsettingsWallpaper.h"

namespace fs = std::filesystem;
using platform::GioDesktopSettings;
using platform::GsettingsDesktop;

namespace {

// GIO chooses its settings backend and the user's configuration and data
// folders once per process, at first use. All are pointed at a folder of
// this process's own before main() runs, so that no test can reach the real
// settings or the pictures kept whichever main() runs them.
class KeyfileBackend {
public:
    // The object is built at namespace scope, so these variables are set during static
    // initialisation and are in place before any GIO call. With XDG_CONFIG_HOME pointed here, the
    // keyfile backend writes to folder_/glib-2.0/settings/keyfile, the path that keyfile()
    // returns.
    KeyfileBackend() : folder_(makeTemporaryFolder("pictrim-settings"))
    {
        ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    }
    // Runs after main() returns, so the folder stays in place for every test.
    ~KeyfileBackend() { fs::remove_all(folder_); }

    fs::path keyfile() const { return folder_ / "glib-2.0" / "settings" / "keyfile"; }

private:
    fs::path folder_;
};
// storedValue and keyfileBytes both read through this single instance.
const KeyfileBackend keyfileBackend;

// A value as the keyfile holds it (GVariant text, 'centered'), or nothing.
std::optional<std::string> storedValue(const char* group, const char* key)
{
    GKeyFile* file = g_key_file_new();
    std::optional<std::string> result;
    // A keyfile that is missing or cannot be read leaves result empty. Nothing has been written
    // yet in that case, and a test comparing the result against a string then fails.
    if (g_key_file_load_from_file(file, keyfileBackend.keyfile().c_str(), G_KEY_FILE_NONE, nullptr)) {
        // g_key_file_get_value returns the raw text after '=', so a string value keeps its single
        // quotes. That is why the expected values are passed through asStored.
        if (gchar* value = g_key_file_get_value(file, group, key, nullptr)) {
            result = value;
            g_free(value);
        }
    }
    g_key_file_free(file);
    return result;
}

std::string keyfileBytes()
{
    // A keyfile that does not exist yet reads as an empty string. Comparing before and after
    // therefore still works when nothing has ever been written.
    std::ifstream in(keyfileBackend.keyfile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A string as the keyfile stores it.
std::string asStored(const std::string& text) { return "'" + text + "'"; }

// The keyfile backend names each group by the schema's path without its leading and trailing
// slashes.
constexpr const char* gnomeGroup = "org/gnome/desktop/background";
constexpr const char* cinnamonGroup = "org/cinnamon/desktop/background";
constexpr const char* mateGroup = "org/mate/desktop/background";

// Cinnamon's and MATE's schemas are not installed here: these stand in for
// them with the keys and placement names those desktops use.
constexpr const char* otherDesktopSchemas = R"(<schemalist>
  <enum id="pictrim.test.BackgroundStyle">
    <value nick="none" value="0"/>
    <value nick="wallpaper" value="1"/>
    <value nick="centered" value="2"/>
    <value nick="scaled" value="3"/>
    <value nick="stretched" value="4"/>
    <value nick="zoom" value="5"/>
    <value nick="spanned" value="6"/>
  </enum>
  <schema id="org.cinnamon.desktop.background" path="/org/cinnamon/desktop/background/">
    <key name="picture-options" enum="pictrim.test.BackgroundStyle"><default>'zoom'</default></key>
    <key name="picture-uri" type="s"><default>''</default></key>
  </schema>
  <schema id="org.mate.background" path="/org/mate/desktop/background/">
    <key name="picture-options" enum="pictrim.test.BackgroundStyle"><default>'zoom'</default></key>
    <key name="picture-filename" type="s"><default>''</default></key>
  </schema>
</schemalist>
)";

class Wallpaper : public ::testing::Test {
protected:
    // glib-compile-schemas is found on PATH and writes gschemas.compiled into schemaFolder. Both
    // schema sources below load that compiled file.
    static void SetUpTestSuite()
    {
        schemaFolder = makeTemporaryFolder("pictrim-schemas");
        std::ofstream(schemaFolder / "pictrim-test.gschema.xml") << otherDesktopSchemas;
        // g_spawn_sync takes a non-const argv, hence the casts. The array must end with nullptr.
        gchar* argv[] = {const_cast<gchar*>("glib-compile-schemas"), const_cast<gchar*>(schemaFolder.c_str()), nullptr};
        gint status = -1;
        // g_spawn_sync fails only when the program cannot be run. A non-zero exit from the
        // compiler is caught separately by the status check below.
        ASSERT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr,
                                 &status, nullptr));
        ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr));
        // This source has no parent, so GNOME's installed schema cannot be found through it. The
        // missing-schema tests rely on that gap.
        otherDesktopsOnly = g_settings_schema_source_new_from_directory(schemaFolder.c_str(), nullptr, TRUE, nullptr);
        allDesktops = g_settings_schema_source_new_from_directory(
            schemaFolder.c_str(), g_settings_schema_source_get_default(), TRUE, nullptr);
        ASSERT_NE(otherDesktopsOnly, nullptr);
        ASSERT_NE(allDesktops, nullptr);
    }
    static void TearDownTestSuite()
    {
        // g_clear_pointer does nothing on a null pointer, so teardown is harmless even after a
        // failed setup. It also leaves the pointer null.
        g_clear_pointer(&otherDesktopsOnly, g_settings_schema_source_unref);
        g_clear_pointer(&allDesktops, g_settings_schema_source_unref);
        fs::remove_all(schemaFolder);
    }

    // Each test gets a fresh folder, so pictures from one test never exist in another.
    void SetUp() override { pictures = makeTemporaryFolder("pictrim-wallpaper"); }
    void TearDown() override { fs::remove_all(pictures); }

    std::string makePicture(const std::string& name)
    {
        fs::path path = pictures / name;
        // The file holds only the two bytes "BM". The tests need an existing regular file, not one
        // that decodes.
        std::ofstream(path) << "BM";
        return path.string();
    }

    static inline fs::path schemaFolder;
    static inline GSettingsSchemaSource* otherDesktopsOnly = nullptr;  // Cinnamon's and MATE's stand-ins
    static inline GSettingsSchemaSource* allDesktops = nullptr;        // those and the installed ones
    fs::path pictures;
};

TEST_F(Wallpaper, CentredOnGnomeWritesThePlacementAndTheFileUriForBothModes)
{
    std::string path = makePicture("sea 海.bmp");
    // No schema source is given here, so GNOME's installed schema is used.
    GioDesktopSettings settings(GsettingsDesktop::Gnome);
    platform::setWallpaper(settings, path, false);

    // The space is escaped as %20, and the kanji as the percent-escaped bytes of its UTF-8 form.
    // Both the light key and the dark key get the same URI.
    std::string uri = "file://" + pictures.string() + "/sea%20%E6%B5%B7.bmp";
    EXPECT_EQ(storedValue(gnomeGroup, "picture-options"), "'centered'");
    EXPECT_EQ(storedValue(gnomeGroup, "picture-uri"), asStored(uri));
    EXPECT_EQ(storedValue(gnomeGroup, "picture-uri-dark"), asStored(uri));
}

TEST_F(Wallpaper, TiledAfterCentredLeavesTheTiledPlacement)
{
    std::string path = makePicture("tile.bmp");
    GioDesktopSettings settings(GsettingsDesktop::Gnome);
    // The centred call comes first, so the tiled call has to overwrite the placement rather than
    // find the value already there.
    platform::setWallpaper(settings, path, false);
    platform::setWallpaper(settings, path, true);
    EXPECT_EQ(storedValue(gnomeGroup, "picture-options"), "'wallpaper'");
    EXPECT_EQ(storedValue(gnomeGroup, "picture-uri"), asStored("file://" + path));
}

TEST_F(Wallpaper, EachDesktopKeepsItsBackgroundInItsOwnSchema)
{
    struct Case {
        GsettingsDesktop desktop;
        const char* group;
        const char* pictureKey;
        bool asUri;
    };
    // MATE keeps a plain path in picture-filename, while GNOME and Cinnamon keep a file URI in
    // picture-uri.
    const Case cases[] = {
        {GsettingsDesktop::Gnome, gnomeGroup, "picture-uri", true},
        {GsettingsDesktop::Cinnamon, cinnamonGroup, "picture-uri", true},
        {GsettingsDesktop::Mate, mateGroup, "picture-filename", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        std::string path = makePicture("picture" + std::to_string(n++) + ".bmp");
        // The picture is tiled first and then centred, each time with a new settings object. This
        // shows that every call writes both keys afresh.
        for (bool tiled : {true, false}) {
            GioDesktopSettings settings(c.desktop, allDesktops);
            platform::setWallpaper(settings, path, tiled);
            EXPECT_EQ(storedValue(c.group, "picture-options"), tiled ? "'wallpaper'" : "'centered'");
            EXPECT_EQ(storedValue(c.group, c.pictureKey), asStored(c.asUri ? "file://" + path : path));
        }
    }
}

TEST_F(Wallpaper, AMissingSchemaIsTheSettingErrorAndNothingIsWritten)
{
    std::string path = makePicture("sea.bmp");
    // This source lacks GNOME's schema, so the very first key GNOME needs cannot be set.
    GioDesktopSettings settings(GsettingsDesktop::Gnome, otherDesktopsOnly);
    std::string before = keyfileBytes();
    try {
        platform::setWallpaper(settings, path, false);
        FAIL() << "expected an error";
    } catch (const picture::Error& e) {
        // The message names the placement setting because the placement is written first, and its
        // failure stops the command before the picture is tried.
        EXPECT_EQ(std::string(e.what()), "'TileWallpaper' の設定に失敗しました");
    }
    // The keyfile is byte-for-byte unchanged, so nothing was partly written.
    EXPECT_EQ(keyfileBytes(), before);
    EXPECT_FALSE(settings.setPicture(path));
}

TEST_F(Wallpaper, APictureTheDesktopCannotShowIsRefusedQuietlyAfterThePlacement)
{
    std::string previous = makePicture("previous.bmp");
    GioDesktopSettings settings(GsettingsDesktop::Gnome);
    platform::setWallpaper(settings, previous, false);

    fs::create_directory(pictures / "folder.bmp");
    // A deleted file, a bare name with no folder, and a folder are each refused.
    for (std::string refused : {(pictures / "deleted.bmp").string(), std::string("NONAME1"),
                                (pictures / "folder.bmp").string()}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(settings.setPicture(refused));
        // A refused picture throws nothing. The placement is still written, but both URI keys keep
        // the previous picture.
        platform::setWallpaper(settings, refused, true);
        EXPECT_EQ(storedValue(gnomeGroup, "picture-options"), "'wallpaper'");
        EXPECT_EQ(storedValue(gnomeGroup, "picture-uri"), asStored("file://" + previous));
        EXPECT_EQ(storedValue(gnomeGroup, "picture-uri-dark"), asStored("file://" + previous));
        // Setting the placement back to centred means the next round has to write 'wallpaper'
        // again to pass.
        platform::setWallpaper(settings, previous, false);
    }
}

TEST_F(Wallpaper, SpannedOnEachDesktopWritesTheSpannedPlacementAndThePicture)
{
    std::string path = makePicture("desktop 全体.png");
    GioDesktopSettings(GsettingsDesktop::Gnome).showSpanned(path);
    EXPECT_EQ(storedValue(gnomeGroup, "picture-options"), "'spanned'");
    // Both URI keys take exactly the text that platform::fileUri gives for the path.
    EXPECT_EQ(storedValue(gnomeGroup, "picture-uri"), asStored(platform::fileUri(path)));
    EXPECT_EQ(storedValue(gnomeGroup, "picture-uri-dark"), asStored(platform::fileUri(path)));
    GioDesktopSettings(GsettingsDesktop::Mate, allDesktops).showSpanned(path);
    EXPECT_EQ(storedValue(mateGroup, "picture-options"), "'spanned'");
    EXPECT_EQ(storedValue(mateGroup, "picture-filename"), asStored(path));

    // Unlike setWallpaper, which refuses a missing picture without a word, showSpanned throws for
    // it.
    EXPECT_THROW(GioDesktopSettings(GsettingsDesktop::Cinnamon, allDesktops).showSpanned((pictures / "gone.png").string()),
                 picture::Error);
    // A missing schema is an error for showSpanned just as it is for setWallpaper.
    EXPECT_THROW(GioDesktopSettings(GsettingsDesktop::Gnome, otherDesktopsOnly).showSpanned(path), picture::Error);
}

// An environment variable set, or unset, for the life of the object.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            saved_ = old;
        // A null value unsets the variable, and the destructor puts the saved value back, or
        // unsets it if there was none. name_ keeps the pointer it was given, so the name must
        // outlive the object.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvironmentVariable() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// GIO's dconf backend, as GIO would choose it without GSETTINGS_BACKEND.
GSettingsBackend* dconfBackend()
{
    // The return value is ignored. The call is there so that GIO registers its backend modules,
    // dconf among them, at the extension point looked up below.
    g_settings_backend_get_default();  // loads GIO's modules
    GIOExtensionPoint* point = g_io_extension_point_lookup(G_SETTINGS_BACKEND_EXTENSION_POINT_NAME);
    // Gives nullptr when the dconf module is not installed.
    GIOExtension* dconf = point ? g_io_extension_point_get_extension_by_name(point, "dconf") : nullptr;
    // A new backend instance that the caller owns. The test releases it with g_object_unref at its
    // end.
    return dconf ? G_SETTINGS_BACKEND(g_object_new(g_io_extension_get_type(dconf), nullptr)) : nullptr;
}

// dconf's backend hands every value to its service on the session bus and
// says nothing when there is none: with a bus that starts the service the
// values reach its database; with no bus the command is the setting error.
// (dconf keeps the bus it first reached for the life of the process.)
TEST_F(Wallpaper, DconfWithoutItsServiceIsTheSettingErrorAndWithItTheValuesAreKept)
{
    GSettingsBackend* dconf = dconfBackend();
    ASSERT_NE(dconf, nullptr) << "dconf-gsettings-backend is not installed";
    std::string path = makePicture("sea.png");
    // An empty runtime folder given as XDG_RUNTIME_DIR leaves no bus socket there to be found.
    const fs::path emptyRuntime = makeTemporaryFolder("pictrim-runtime");
    {
        const fs::path home = makeTemporaryFolder("pictrim-dconf");
        TestBus bus(TestBus::Services::System, home);
        EnvironmentVariable withBus("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
        // The process's session bus, which dconf takes too, must not end the
        // process when the test's bus ends.
        GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_NE(session, nullptr);
        g_dbus_connection_set_exit_on_close(session, FALSE);
        GioDesktopSettings(GsettingsDesktop::Gnome, nullptr, dconf).showSpanned(path);
        // g_settings_sync() waits for the default backend only: this one's
        // write may still be on its way.
        std::string read;
        // Polls up to 50 times, 100 ms apart, for about five seconds in all. gsettings prints the
        // value followed by a newline.
        for (int tries = 0; tries < 50 && read != "'spanned'\n"; ++tries, g_usleep(100000))
            read = bus.run({"env", "GSETTINGS_BACKEND=dconf", "gsettings", "get", "org.gnome.desktop.background",
                            "picture-options"});
        EXPECT_EQ(read, "'spanned'\n");
        // The service's database file under the test's home shows that the value was stored and
        // not only read back.
        EXPECT_TRUE(fs::exists(home / "dconf" / "user"));
        fs::remove_all(home);
        g_object_unref(session);
    }
    {
        // With no bus address and an empty runtime folder, the write has no service to reach. Both
        // commands are then expected to throw the setting error.
        EnvironmentVariable noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
        EnvironmentVariable noSocket("XDG_RUNTIME_DIR", emptyRuntime.c_str());
        GioDesktopSettings settings(GsettingsDesktop::Gnome, nullptr, dconf);
        try {
            platform::setWallpaper(settings, path, false);
            // ADD_FAILURE, unlike FAIL, lets the test continue, so the showSpanned check and the
            // cleanup below still run.
            ADD_FAILURE() << "expected the setting error";
        } catch (const picture::Error& e) {
            EXPECT_EQ(std::string(e.what()), "'TileWallpaper' の設定に失敗しました");
        }
        EXPECT_THROW(settings.showSpanned(path), picture::Error);
    }
    g_object_unref(dconf);
    fs::remove_all(emptyRuntime);
}

TEST(WallpaperOrder, PlacementComesBeforeThePictureAndItsFailureStopsTheCommand)
{
    FakeDesktopSettings settings;
    settings.pictureTaken = false;
    // Even with the picture refused, the command throws nothing and records both calls. "placement
    // 1" means tiled and "placement 0" means centred.
    platform::setWallpaper(settings, "/pictures/sea.bmp", true);
    platform::setWallpaper(settings, "/pictures/sea.bmp", false);
    EXPECT_EQ(settings.calls, (std::vector<std::string>{"placement 1", "picture /pictures/sea.bmp", "placement 0",
                                                        "picture /pictures/sea.bmp"}));

    settings.calls.clear();
    settings.placementFails = true;
    // The placement's failure throws before the picture is tried, so the fake records no call at
    // all.
    EXPECT_THROW(platform::setWallpaper(settings, "/pictures/sea.bmp", false), picture::Error);
    EXPECT_TRUE(settings.calls.empty());
}

}  // namespace
