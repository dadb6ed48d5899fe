// Plasma's shell cannot run here: a service of the test's own takes its name
// and records the scripts it is sent, and each script is then run against
// two stand-in desktops in Qt's JavaScript engine, to see that it parses and
// what it writes.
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

#include "platform/PlasmaWallpaper.h"

namespace fs = std::filesystem;

namespace {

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
    explicit RecordingShell(const std::string& address)
        : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE))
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
    ~RecordingShell()
    {
        g_main_context_invoke(
            context_, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; },
            loop_);
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    std::vector<std::string> scripts()
    {
        std::lock_guard<std::mutex> lock(scriptsLock_);
        return scripts_;
    }

private:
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
        {
            auto* shell = static_cast<RecordingShell*>(self);
            std::lock_guard<std::mutex> lock(shell->scriptsLock_);
            shell->scripts_.emplace_back(script);
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", ""));
    }

    GMainContext* context_;
    GMainLoop* loop_;
    GDBusConnection* connection_ = nullptr;
    std::thread thread_;
    std::mutex scriptsLock_;
    std::vector<std::string> scripts_;
};

// What a script does to two desktops: one line per configuration write,
// "desktop plugin group key=value".
QStringList runOnTwoDesktops(const std::string& script)
{
    QJSEngine engine;
    engine.evaluate(R"(
        var writes = [];
        function Desktop(n) { this.n = n; this.wallpaperPlugin = "org.kde.color"; this.currentConfigGroup = []; }
        Desktop.prototype.writeConfig = function (key, value) {
            writes.push(this.n + " " + this.wallpaperPlugin + " " + this.currentConfigGroup.join("/") + " " +
                        key + "=" + value);
        };
        var standIns = [new Desktop(0), new Desktop(1)];
        function desktops() { return standIns; })");
    QJSValue result = engine.evaluate(QString::fromStdString(script));
    if (result.isError())
        return {"error: " + result.toString()};
    return engine.globalObject().property("writes").toVariant().toStringList();
}

class PlasmaWallpaper : public ::testing::Test {
protected:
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
    for (Case c : {Case{false, "FillMode=6"}, Case{true, "FillMode=3"}}) {
        SCOPED_TRACE(c.fillMode);
        RecordingShell shell(bus->address());
        fs::path path = folder / "海 \"sea\".bmp";
        std::ofstream(path) << "BM";
        platform::PlasmaWallpaper settings(bus->address());
        platform::setWallpaper(settings, path.string(), c.tiled);

        std::vector<std::string> scripts = shell.scripts();
        ASSERT_EQ(scripts.size(), 2u);
        const QString group = "org.kde.image Wallpaper/org.kde.image/General ";
        EXPECT_EQ(runOnTwoDesktops(scripts[0]), (QStringList{"0 " + group + c.fillMode, "1 " + group + c.fillMode}));
        const QString uri = "file://" + QString::fromStdString(folder.string()) + "/%E6%B5%B7%20%22sea%22.bmp";
        EXPECT_EQ(runOnTwoDesktops(scripts[1]), (QStringList{"0 " + group + "Image=", "0 " + group + "Image=" + uri,
                                                             "1 " + group + "Image=", "1 " + group + "Image=" + uri}));
    }
}

TEST_F(PlasmaWallpaper, AFileThatIsNotThereSendsOnlyThePlacement)
{
    RecordingShell shell(bus->address());
    platform::PlasmaWallpaper settings(bus->address());
    platform::setWallpaper(settings, (folder / "deleted.bmp").string(), true);
    EXPECT_EQ(shell.scripts().size(), 1u);
    EXPECT_FALSE(settings.setPicture("relative.bmp"));
    EXPECT_EQ(shell.scripts().size(), 1u);
}

}  // namespace
