#pragma once
// A D-Bus daemon of the test's own, started from Debian's dbus-daemon and
// stopped by its PID: either a session bus with the system's activatable
// services (xfconfd among them), or a bare one where nothing is activatable.
#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A new folder under the temporary folder, named from `name`.
inline std::filesystem::path makeTemporaryFolder(const char* name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

class TestBus {
public:
    enum class Services { System, None };

    // `configHome` becomes XDG_CONFIG_HOME of the bus and of what it starts.
    TestBus(Services services, const std::filesystem::path& configHome) : folder_(makeTemporaryFolder("pictrim-bus"))
    {
        std::vector<std::string> arguments = {"dbus-daemon", "--nofork", "--print-address=1"};
        if (services == Services::None) {
            std::ofstream(folder_ / "bare.conf") << R"(<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
            arguments.push_back("--config-file=" + (folder_ / "bare.conf").string());
        } else {
            arguments.push_back("--session");
        }
        std::vector<gchar*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        environment_ = g_environ_setenv(g_get_environ(), "XDG_CONFIG_HOME", configHome.c_str(), TRUE);
        gint out = -1;
        if (!g_spawn_async_with_pipes(nullptr, argv.data(), environment_, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                      &pid_, nullptr, &out, nullptr, nullptr))
            std::abort();
        // The daemon prints its address once it listens.
        char c = 0;
        while (::read(out, &c, 1) == 1 && c != '\n')
            address_ += c;
        ::close(out);
        environment_ = g_environ_setenv(environment_, "DBUS_SESSION_BUS_ADDRESS", address_.c_str(), TRUE);
    }
    // The services the bus started (xfconfd saves its settings as it ends)
    // are stopped by their PIDs too, and awaited, so that nothing of them
    // writes into a folder the test is removing.
    ~TestBus()
    {
        std::vector<pid_t> services = servicePids();
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        for (pid_t service : services)
            ::kill(service, SIGTERM);
        for (pid_t service : services)
            awaitEnd(service);
        g_strfreev(environment_);
        std::filesystem::remove_all(folder_);
    }
    TestBus(const TestBus&) = delete;
    TestBus& operator=(const TestBus&) = delete;

    const std::string& address() const { return address_; }

    // Runs a program on this bus and returns what it printed; fails the
    // process when it cannot run at all.
    std::string run(std::vector<std::string> arguments) const
    {
        std::vector<gchar*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        gchar* out = nullptr;
        gint status = 0;
        if (!g_spawn_sync(nullptr, argv.data(), environment_, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                          nullptr, nullptr, &out, nullptr, &status, nullptr))
            std::abort();
        std::string text = out ? out : "";
        g_free(out);
        return text;
    }

private:
    // The processes owning the bus's well-known names.
    std::vector<pid_t> servicePids() const
    {
        std::vector<pid_t> pids;
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!bus)
            return pids;
        GVariant* names = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "ListNames", nullptr,
                                                      G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                      nullptr);
        GVariantIter* iter = nullptr;
        const gchar* name = nullptr;
        if (names)
            g_variant_get(names, "(as)", &iter);
        while (iter && g_variant_iter_next(iter, "&s", &name)) {
            if (name[0] == ':' || std::string(name) == "org.freedesktop.DBus")
                continue;
            GVariant* pid = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                                        g_variant_new("(s)", name), G_VARIANT_TYPE("(u)"),
                                                        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (pid) {
                guint32 value = 0;
                g_variant_get(pid, "(u)", &value);
                pids.push_back(pid_t(value));
                g_variant_unref(pid);
            }
        }
        if (iter)
            g_variant_iter_free(iter);
        if (names)
            g_variant_unref(names);
        g_object_unref(bus);
        return pids;
    }

    // Until the process is gone or only a zombie waiting for its parent, for at most five seconds.
    static void awaitEnd(pid_t pid)
    {
        for (int i = 0; i < 500; ++i) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string pidField, command, state;
            if (!(stat >> pidField >> command >> state) || state == "Z")
                return;
            ::usleep(10000);
        }
    }

    std::filesystem::path folder_;
    GPid pid_ = 0;
    std::string address_;
    gchar** environment_ = nullptr;
};
