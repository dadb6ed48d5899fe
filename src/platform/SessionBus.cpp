/*
 * Finds the session bus's address from the environment, opens a private GDBus connection to it,
 * and makes blocking method calls with a ten-second timeout. The constructor leaves connection_
 * null when the address is empty or cannot be reached. In that case call returns null, so names()
 * and activatableNames() give empty lists. The destructor closes and releases only a connection
 * the constructor made.
 */
#include "SessionBus.h"

#include <sys/stat.h>

namespace platform {

namespace {

// Long enough for a desktop busy redrawing its background.
constexpr int callTimeoutMs = 10000;

}  // namespace

std::string sessionBusAddress()
{
    // An empty value counts as unset, so the socket fallback is tried.
    if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return address;
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return {};
    // For example, XDG_RUNTIME_DIR=/run/user/1000 gives /run/user/1000/bus.
    std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    // Only an existing socket counts: a missing path or a plain file gives an empty address, so
    // none is made up for a bus that is not running.
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    // Escaping keeps characters that D-Bus addresses reserve, such as ',' or ';', from splitting
    // the address.
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

SessionBus::SessionBus(const std::string& address)
{
    if (address.empty())
        return;
    // MESSAGE_BUS_CONNECTION makes GDBus register with the bus, so the connection can call other
    // services. A failure is not reported and leaves connection_ null.
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

SessionBus::~SessionBus()
{
    if (connection_) {
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
}

GVariant* SessionBus::call(const char* service, const char* object, const char* interface, const char* method,
                           GVariant* parameters, const GVariantType* replyType, const char* missingError,
                           bool* missing)
{
    if (missing)
        *missing = false;
    if (!connection_) {
        // Sinking and then unreferencing consumes a floating parameters value even though no call
        // is made, as the header promises.
        if (parameters)
            g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection_, service, object, interface, method, parameters,
                                                  replyType, G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, nullptr, &error);
    if (error) {
        if (missing && missingError) {
            // The remote name is null for errors that did not come over the bus, and then missing
            // stays false.
            gchar* name = g_dbus_error_get_remote_error(error);
            *missing = name && g_str_equal(name, missingError);
            g_free(name);
        }
        g_error_free(error);
    }
    return reply;
}

std::vector<std::string> SessionBus::names()
{
    return nameList("ListNames");
}

std::vector<std::string> SessionBus::activatableNames()
{
    return nameList("ListActivatableNames");
}

std::vector<std::string> SessionBus::nameList(const char* method)
{
    std::vector<std::string> result;
    // The (as) reply type makes GDBus reject a reply of another shape, so this returns null and
    // the list stays empty.
    GVariant* reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
                           nullptr, G_VARIANT_TYPE("(as)"));
    if (!reply)
        return result;
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    const gchar* name = nullptr;
    // "&s" borrows each string from inside the reply, so it is copied into result before reply is
    // unreferenced below.
    while (g_variant_iter_next(names, "&s", &name))
        result.emplace_back(name);
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return result;
}

}  // namespace platform
