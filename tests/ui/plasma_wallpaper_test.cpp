// Plasma's shell cannot run here: a service of the test's own takes its name,
// records the scripts it is sent and answers with what each printed when
// run against two stand-in desktops on two screens in Qt's JavaScript
// engine (an error's text where it failed, as the shell does); each script
// is run there again to see what it writes.
// GIO before Qt: its D-Bus headers have members named `signals`.
#include "SessionBusFixture.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "picture/Error.h"
#include "platform/PlasmaWallpaper.h"

namespace fs = std::filesystem;

namespace {

std::string shellAnswer(const std::string& script, bool withScreens);

// The shell's only method: a script goes in and a string comes out.
constexpr const char* shellInterface = R"(<node>
  <interface name="org.kde.PlasmaShell">
    <method name="evaluateScript">
      <arg type="s" name="script" direction="in"/>
      <arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// Owns org.kde.plasmashell on a bus and records every script, on a thread of
// its own (the stand-in under test waits for each reply).
class RecordingShell {
public:
    // The mutex acts as a one-shot signal. The constructor locks it, and the worker unlocks it
    // only after serve() has asked for the name. The second lock therefore holds the constructor
    // until then. The worker first makes context_ its thread default, so the connection's calls
    // are delivered to this loop.
    explicit RecordingShell(const std::string& address, bool withScreens = true)
        : withScreens_(withScreens), context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE))
    {
        std::mutex readyLock;
        readyLock.lock();
        thread_ = std::thread([this, address, &readyLock] {
            g_main_context_push_thread_default(context_);
            serve(address);
            readyLock.unlock();
            g_main_loop_run(loop_);
            if (connection_) {
                g_dbus_connection_close_sync(connection_, nullptr, nullptr);
                g_object_unref(connection_);
            }
            g_main_context_pop_thread_default(context_);
        });
        readyLock.lock();  // until the name is ours
        readyLock.unlock();
    }
    // The quit is posted into the loop's own context so that it runs on the worker thread. The
    // worker then closes the connection, and join waits for that before the loop and context are
    // released.
    ~RecordingShell()
    {
        g_main_context_invoke(
            context_, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; },
            loop_);
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    // The scripts are returned as a copy taken under the lock, because onCall appends to them on
    // the worker thread.
    std::vector<std::string> scripts()
    {
        std::lock_guard<std::mutex> lock(scriptsLock_);
        return scripts_;
    }

private:
    // This connects as a client of the message bus, registers the object at /PlasmaShell, and only
    // then requests org.kde.plasmashell. A call that arrives after the name is taken therefore
    // finds the object already in place. Each ASSERT_ leaves serve early if its step fails.
    void serve(const std::string& address)
    {
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        ASSERT_NE(connection_, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(shellInterface, nullptr);
        static const GDBusInterfaceVTable vtable = {&RecordingShell::onCall, nullptr, nullptr, {}};
        guint id = g_dbus_connection_register_object(connection_, "/PlasmaShell", node->interfaces[0], &vtable, this,
                                                     nullptr, nullptr);
        g_dbus_node_info_unref(node);
        ASSERT_NE(id, 0u);
        GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", "org.kde.plasmashell", 0u),
                                                      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                      nullptr);
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
    }

    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                       GDBusMethodInvocation* invocation, gpointer self)
    {
        const gchar* script = nullptr;
        g_variant_get(parameters, "(&s)", &script);
        auto* shell = static_cast<RecordingShell*>(self);
        {
            std::lock_guard<std::mutex> lock(shell->scriptsLock_);
            shell->scripts_.emplace_back(script);
        }
        // Every call starts a fresh engine, so nothing carries over from one script to the next.
        const std::string answer = shellAnswer(script, shell->withScreens_);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", answer.c_str()));
    }

    // Decides, for every answer this shell gives, whether scripts may call screenGeometry.
    bool withScreens_;
    GMainContext* context_;
    GMainLoop* loop_;
    GDBusConnection* connection_ = nullptr;
    std::thread thread_;
    std::mutex scriptsLock_;
    std::vector<std::string> scripts_;
};

// Two desktops, on screen 0 at 0,0 (1600x1200) and screen 1 at 1600,0
// (1280x1024); `withScreens` false for a shell whose scripts cannot ask
// where a screen lies.
void standInShell(QJSEngine& engine, bool withScreens)
{
    // Each writeConfig reads wallpaperPlugin and currentConfigGroup at the moment of writing. A
    // script must therefore set both before writing, or the recorded line shows "org.kde.color"
    // and an empty group. print collects one line per call.
    engine.evaluate(R"(
        var writes = [];
        var printed = "";
        function print(text) { printed += text + "\n"; }
        function Desktop(n) {
            this.n = n; this.screen = n; this.wallpaperPlugin = "org.kde.color"; this.currentConfigGroup = [];
        }
        Desktop.prototype.writeConfig = function (key, value) {
            writes.push(this.n + " " + this.wallpaperPlugin + " " + this.currentConfigGroup.join("/") + " " +
                        key + "=" + value);
        };
        var standIns = [new Desktop(0), new Desktop(1)];
        function desktops() { return standIns; })");
    // Without screens, screenGeometry is not defined at all. A script that calls it fails, and the
    // error's text becomes the answer.
    if (withScreens)
        engine.evaluate(R"(
            var screens = [{x: 0, y: 0, width: 1600, height: 1200}, {x: 1600, y: 0, width: 1280, height: 1024}];
            function screenGeometry(n) { return screens[n]; })");
}

// What a script does to two desktops: one line per configuration write,
// "desktop plugin group key=value".
QStringList runOnTwoDesktops(const std::string& script)
{
    // This always runs with screens. A failure becomes a single line that starts with "error: ",
    // which cannot match a list of writes.
    QJSEngine engine;
    standInShell(engine, true);
    QJSValue result = engine.evaluate(QString::fromStdString(script));
    if (result.isError())
        return {"error: " + result.toString()};
    return engine.globalObject().property("writes").toVariant().toStringList();
}

// The shell's answer to a script: what it printed, or its error's text.
std::string shellAnswer(const std::string& script, bool withScreens)
{
    QJSEngine engine;
    standInShell(engine, withScreens);
    QJSValue result = engine.evaluate(QString::fromStdString(script));
    if (result.isError())
        return result.toString().toStdString();
    return engine.globalObject().property("printed").toString().toStdString();
}

class PlasmaWallpaper : public ::testing::Test {
protected:
    // A private bus that starts no services. In TearDown the bus is shut down before its folder is
    // removed.
    void SetUp() override
    {
        folder = makeTemporaryFolder("pictrim-plasma");
        bus = std::make_unique<TestBus>(TestBus::Services::None, folder);
    }
    void TearDown() override
    {
        bus.reset();
        fs::remove_all(folder);
    }

    fs::path folder;
    std::unique_ptr<TestBus> bus;
};

TEST_F(PlasmaWallpaper, EveryDesktopTakesTheImagePluginThePlacementAndTheFileUriEmptiedFirst)
{
    struct Case {
        bool tiled;
        const char* fillMode;
    };
    // Each case gets a fresh shell, so the scripts counted belong to that case only. Centred
    // expects FillMode=6 and tiled expects FillMode=3.
    for (Case c : {Case{false, "FillMode=6"}, Case{true, "FillMode=3"}}) {
        SCOPED_TRACE(c.fillMode);
        RecordingShell shell(bus->address());
        // The name mixes a non-ASCII character, a space and quotes. The file only has to exist.
        fs::path path = folder / "海 \"sea\".bmp";
        std::ofstream(path) << "BM";
        platform::PlasmaWallpaper settings(bus->address());
        platform::setWallpaper(settings, path.string(), c.tiled);

        std::vector<std::string> scripts = shell.scripts();
        ASSERT_EQ(scripts.size(), 2u);
        const QString group = "org.kde.image Wallpaper/org.kde.image/General ";
        EXPECT_EQ(runOnTwoDesktops(scripts[0]), (QStringList{"0 " + group + c.fillMode, "1 " + group + c.fillMode}));
        // The path goes into the URI percent-encoded: UTF-8 bytes as %XX, a space as %20 and a
        // quote as %22.
        const QString uri = "file://" + QString::fromStdString(folder.string()) + "/%E6%B5%B7%20%22sea%22.bmp";
        // On each desktop, Image is written empty first and then set to the URI.
        EXPECT_EQ(runOnTwoDesktops(scripts[1]), (QStringList{"0 " + group + "Image=", "0 " + group + "Image=" + uri,
                                                             "1 " + group + "Image=", "1 " + group + "Image=" + uri}));
    }
}

// When the file is missing, only the placement script is sent. A relative path is refused without
// sending anything.
TEST_F(PlasmaWallpaper, AFileThatIsNotThereSendsOnlyThePlacement)
{
    RecordingShell shell(bus->address());
    platform::PlasmaWallpaper settings(bus->address());
    platform::setWallpaper(settings, (folder / "deleted.bmp").string(), true);
    EXPECT_EQ(shell.scripts().size(), 1u);
    EXPECT_FALSE(settings.setPicture("relative.bmp"));
    EXPECT_EQ(shell.scripts().size(), 1u);
}

// The two monitors of the stand-in shell's screens.
const platform::Monitor twoMonitors[] = {
    {"DP-1", {{0, 0, 1600, 1200}, 0, 0}, {0, 0, 1600, 1200}},
    {"DP-2", {{1600, 0, 1280, 1024}, 0, 0}, {1600, 0, 1280, 1024}},
};

// Only desktop 1, which is on screen 1, is written: centred, then emptied, then given the URI.
// Desktop 0 is untouched.
TEST_F(PlasmaWallpaper, AMonitorsPictureGoesToTheDesktopsOnItsScreenCentredAndNoOther)
{
    RecordingShell shell(bus->address());
    const fs::path right = folder / "right.png";
    // The contents are not a picture. Only the file's existence matters here.
    std::ofstream(right) << "PNG";
    platform::PlasmaWallpaper settings(bus->address());
    settings.showOnMonitors({{&twoMonitors[1], right.string()}});

    std::vector<std::string> scripts = shell.scripts();
    ASSERT_EQ(scripts.size(), 1u);
    const QString group = "1 org.kde.image Wallpaper/org.kde.image/General ";
    const QString uri = "file://" + QString::fromStdString(right.string());
    EXPECT_EQ(runOnTwoDesktops(scripts[0]),
              (QStringList{group + "FillMode=6", group + "Image=", group + "Image=" + uri}));
}

// A shell whose scripts cannot ask where a screen lies answers with the
// error's text instead of what the script prints last.
TEST_F(PlasmaWallpaper, AScriptTheShellDoesNotRunToItsEndIsTheSettingError)
{
    // A shell without screens. The script is still recorded, but the answer is an error's text
    // instead of what was printed.
    RecordingShell shell(bus->address(), false);
    const fs::path left = folder / "left.png";
    std::ofstream(left) << "PNG";
    platform::PlasmaWallpaper settings(bus->address());
    try {
        settings.showOnMonitors({{&twoMonitors[0], left.string()}});
        ADD_FAILURE() << "expected the setting error";
    } catch (const picture::Error& e) {
        EXPECT_EQ(std::string(e.what()), "'TileWallpaper' の設定に失敗しました");
    }
    // The one script was sent, and the failure came from the answer.
    EXPECT_EQ(shell.scripts().size(), 1u);
}

}  // namespace
