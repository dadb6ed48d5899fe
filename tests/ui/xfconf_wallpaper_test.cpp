// XFCE's wallpaper against the real xfconfd, started by a bus of the test's
// own; xfconf-query reads back what the commands wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SessionBusFixture.h"
#include "picture/Error.h"
#include "platform/XfconfWallpaper.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary folder and its own bus, with xfconfd's configuration kept under
// folder/config. TearDown resets the bus before removing the folder, so nothing still uses those
// files when they go.
class XfconfWallpaper : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = makeTemporaryFolder("pictrim-xfconf");
        bus = std::make_unique<TestBus>(TestBus::Services::System, folder / "config");
    }
    void TearDown() override
    {
        bus.reset();
        fs::remove_all(folder);
    }

    // Reads one property of the xfce4-desktop channel through xfconf-query. A single trailing
    // newline is dropped so the result compares equal to the value written.
    std::string query(const std::string& property)
    {
        std::string value = bus->run({"xfconf-query", "-c", "xfce4-desktop", "-p", property});
        if (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }
    // Creates the property with -n and the given type, then reads it back. The ASSERT only leaves
    // this helper and not the calling test, but it still marks the test failed.
    void create(const std::string& property, const char* type, const std::string& value)
    {
        bus->run({"xfconf-query", "-c", "xfce4-desktop", "-p", property, "-n", "-t", type, "-s", value});
        ASSERT_EQ(query(property), value);
    }
    // Lists every property name of the channel, one per output line, in the order xfconf-query
    // prints them; callers sort before comparing.
    std::vector<std::string> properties()
    {
        std::istringstream lines(bus->run({"xfconf-query", "-c", "xfce4-desktop", "-l"}));
        std::vector<std::string> names;
        for (std::string line; std::getline(lines, line);)
            names.push_back(line);
        return names;
    }
    // The file holds only the two bytes "BM". The tests need a file that exists at the path, not a
    // whole picture.
    std::string makePicture(const std::string& name)
    {
        fs::path path = folder / name;
        std::ofstream(path) << "BM";
        return path.string();
    }

    fs::path folder;
    std::unique_ptr<TestBus> bus;
};

// Two workspaces of monitor VNC-0 and one of HDMI-1, each as a property prefix ending in a slash.
const std::string vnc0 = "/backdrop/screen0/monitorVNC-0/workspace0/";
const std::string vnc1 = "/backdrop/screen0/monitorVNC-0/workspace1/";
const std::string hdmi = "/backdrop/screen0/monitorHDMI-1/workspace0/";

TEST_F(XfconfWallpaper, EveryListedBackdropTakesThePathAndTheStyleAndNoneIsAdded)
{
    for (const std::string& backdrop : {vnc0, vnc1, hdmi})
        create(backdrop + "last-image", "string", "/old.png");
    // Only vnc0 has image-style and color-style beforehand. The others must gain image-style, and
    // color-style must stay as it was.
    create(vnc0 + "image-style", "int", "5");
    create(vnc0 + "color-style", "int", "0");
    std::vector<std::string> before = properties();

    std::string path = makePicture("海 sea.bmp");
    // The monitor list names DP-9, which has no backdrop. Since backdrops are already listed, the
    // existing ones are used and nothing is made for DP-9.
    platform::XfconfWallpaper settings(bus->address(), {"DP-9"});
    for (bool tiled : {true, false}) {
        SCOPED_TRACE(tiled);
        platform::setWallpaper(settings, path, tiled);
        for (const std::string& backdrop : {vnc0, vnc1, hdmi}) {
            EXPECT_EQ(query(backdrop + "last-image"), path) << backdrop;
            // Tiled writes style 2 and centred writes style 1 to every listed backdrop, on each of
            // the two passes.
            EXPECT_EQ(query(backdrop + "image-style"), tiled ? "2" : "1") << backdrop;
        }
    }
    std::vector<std::string> after = properties();
    std::vector<std::string> expected = before;
    // The only new properties are the two missing image-style entries; both lists are sorted
    // because xfconf-query's order is not relied on.
    expected.insert(expected.end(), {vnc1 + "image-style", hdmi + "image-style"});
    std::sort(expected.begin(), expected.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
}

TEST_F(XfconfWallpaper, WithNoBackdropListedWorkspaceZeroOfEachMonitorIsMade)
{
    std::string path = makePicture("sea.bmp");
    // No backdrop exists yet, so workspace 0 of each named monitor is created with both
    // properties, giving exactly four.
    platform::XfconfWallpaper settings(bus->address(), {"VNC-0", "HDMI-1"});
    platform::setWallpaper(settings, path, true);
    std::vector<std::string> made = properties();
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{hdmi + "image-style", hdmi + "last-image", vnc0 + "image-style",
                                              vnc0 + "last-image"}));
    EXPECT_EQ(query(vnc0 + "last-image"), path);
    EXPECT_EQ(query(hdmi + "image-style"), "2");
}

TEST_F(XfconfWallpaper, APictureThatIsNotThereLeavesTheOldOneAfterThePlacement)
{
    create(vnc0 + "last-image", "string", "/old.png");
    platform::XfconfWallpaper settings(bus->address(), {});
    // A missing file, a bare name with no folder, and a folder are each refused. setPicture
    // returns false, and setWallpaper still writes the tiled style but keeps the old last-image.
    for (std::string refused : {(folder / "deleted.bmp").string(), std::string("NONAME1"), folder.string()}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(settings.setPicture(refused));
        platform::setWallpaper(settings, refused, true);
        EXPECT_EQ(query(vnc0 + "image-style"), "2");
        EXPECT_EQ(query(vnc0 + "last-image"), "/old.png");
    }
}

// Waits for xfconfd's announcements of one property, as the desktop hears them.
class ChangeListener {
public:
    // Connects to the test bus as a message-bus client and subscribes to PropertyChanged from any
    // sender on the Xfconf object.
    ChangeListener(const std::string& address, std::string property) : property_(std::move(property))
    {
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        subscription_ = g_dbus_connection_signal_subscribe(connection_, nullptr, "org.xfce.Xfconf", "PropertyChanged",
                                                           "/org/xfce/Xfconf", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                           &ChangeListener::onChange, this, nullptr);
        // A round trip, so that the subscription is in place before anything changes.
        GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply)
            g_variant_unref(reply);
    }
    // The subscription is dropped before the connection is closed, so onChange can no longer be
    // called with this listener once it is gone.
    ~ChangeListener()
    {
        g_dbus_connection_signal_unsubscribe(connection_, subscription_);
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }

    // The values announced so far, once `count` have come (or a generous
    // while has passed, so that a missing one fails the test rather than hangs it).
    std::vector<std::string> values(size_t count)
    {
        // Up to 1000 rounds run. Each dispatches one pending event of the default main context, or
        // sleeps 10 ms when none is ready, so the sleeping adds up to at most about 10 seconds.
        for (int i = 0; i < 1000 && values_.size() < count; ++i)
            if (!g_main_context_iteration(nullptr, FALSE))
                g_usleep(10000);
        return values_;
    }

private:
    static void onChange(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer self)
    {
        auto* listener = static_cast<ChangeListener*>(self);
        const gchar* property = nullptr;
        GVariant* value = nullptr;
        // The parameters are channel, property and a boxed value; the channel is skipped and the
        // property string is borrowed. The boxed value is owned here and must be released.
        g_variant_get(parameters, "(&s&sv)", nullptr, &property, &value);
        // Only string values of the watched property are kept, in the order they arrive.
        if (listener->property_ == property && g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
            listener->values_.emplace_back(g_variant_get_string(value, nullptr));
        g_variant_unref(value);
    }

    std::string property_;
    GDBusConnection* connection_ = nullptr;
    guint subscription_ = 0;
    std::vector<std::string> values_;
};

TEST_F(XfconfWallpaper, TheSameFileAgainIsAnnouncedSoThatTheDesktopReadsItAgain)
{
    create(vnc0 + "last-image", "string", "/old.png");
    std::string path = makePicture("sea.bmp");
    // The listener starts after /old.png was created, so only announcements made by the commands
    // are counted.
    ChangeListener listener(bus->address(), vnc0 + "last-image");
    platform::XfconfWallpaper settings(bus->address(), {});
    platform::setWallpaper(settings, path, false);
    ASSERT_EQ(listener.values(1), std::vector<std::string>{path});

    // Rewriting the file leaves its path the same. The second setting must still announce it, so
    // the desktop reloads the picture.
    std::ofstream(path) << "BM saved again";
    platform::setWallpaper(settings, path, false);
    // values(3) allows for a repeated first announcement while waiting for the second setting's
    // one.
    std::vector<std::string> announced = listener.values(3);
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), path);
    // Under load the daemon may repeat an announcement; what matters is that
    // the second setting announced the file once more.
    EXPECT_GE(std::count(announced.begin(), announced.end(), path), 2);
    EXPECT_EQ(query(vnc0 + "last-image"), path);
}

// A picture of the desktop's size spans the screens from every backdrop; a
// monitor's own picture goes to that monitor's backdrops alone (workspace 0
// made where it has none), centred.
TEST_F(XfconfWallpaper, SpannedEveryBackdropSpansAndOneMonitorsPictureStaysOnIt)
{
    for (const std::string& backdrop : {vnc0, vnc1, hdmi})
        create(backdrop + "last-image", "string", "/old.png");
    const std::string desktop = makePicture("desktop.png");
    platform::XfconfWallpaper settings(bus->address(), {"VNC-0", "HDMI-1"});
    // showSpanned writes the picture and style 6 to every existing backdrop, including vnc1, which
    // is not workspace 0.
    settings.showSpanned(desktop);
    for (const std::string& backdrop : {vnc0, vnc1, hdmi}) {
        SCOPED_TRACE(backdrop);
        EXPECT_EQ(query(backdrop + "last-image"), desktop);
        EXPECT_EQ(query(backdrop + "image-style"), "6");
    }

    const std::string piece = makePicture("piece.png");
    const platform::Monitor hdmiMonitor{"HDMI-1", {{1600, 0, 1280, 1024}, 0, 0}, {1600, 0, 1280, 1024}};
    const platform::Monitor newMonitor{"DP-2", {{0, 1200, 1280, 1024}, 0, 0}, {0, 1200, 1280, 1024}};
    // HDMI-1 has a backdrop, and DP-2 has none, so DP-2's workspace 0 is made. VNC-0 is not named
    // and keeps the spanned picture.
    settings.showOnMonitors({{&hdmiMonitor, piece}, {&newMonitor, piece}});
    EXPECT_EQ(query(hdmi + "last-image"), piece);
    // A monitor's own picture is written centred, with style 1.
    EXPECT_EQ(query(hdmi + "image-style"), "1");
    EXPECT_EQ(query(vnc0 + "last-image"), desktop);
    EXPECT_EQ(query(vnc0 + "image-style"), "6");
    EXPECT_EQ(query("/backdrop/screen0/monitorDP-2/workspace0/last-image"), piece);

    // A missing file throws from showSpanned, where setPicture above only returned false.
    EXPECT_THROW(settings.showSpanned((folder / "gone.png").string()), picture::Error);
    // An empty bus address leaves the settings unreachable; showSpanned and showOnMonitors both
    // throw picture::Error.
    platform::XfconfWallpaper unreachable("", {"VNC-0"});
    EXPECT_THROW(unreachable.showSpanned(desktop), picture::Error);
    EXPECT_THROW(unreachable.showOnMonitors({{&hdmiMonitor, piece}}), picture::Error);
}

}  // namespace
