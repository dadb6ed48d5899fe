#pragma once
// A connection of our own to the user's session bus, for one command: method
// calls by GIO's GDBus, each with a bounded wait. Only .cpp files that do not
// include Qt headers include this one (GIO's D-Bus headers use `signals`).
#include <gio/gio.h>

#include <string>
#include <vector>

namespace platform {

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the bus socket in
// XDG_RUNTIME_DIR; empty when there is none. Never starts a bus.
std::string sessionBusAddress();

class SessionBus {
public:
    // Connects to the bus at `address`; not connected when it is empty or
    // cannot be reached.
    explicit SessionBus(const std::string& address);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool connected() const { return connection_ != nullptr; }

    // Calls a method (a floating `parameters` is consumed) and returns its
    // reply, owned by the caller, or null on any error. `missing`, if given,
    // is set when the failure is the D-Bus error named `missingError`.
    GVariant* call(const char* service, const char* object, const char* interface, const char* method,
                   GVariant* parameters, const GVariantType* replyType, const char* missingError = nullptr,
                   bool* missing = nullptr);

    // The names owned on the bus now; empty when not connected.
    std::vector<std::string> names();
    // The names the bus starts a service for when called.
    std::vector<std::string> activatableNames();

private:
    std::vector<std::string> nameList(const char* method);

    GDBusConnection* connection_ = nullptr;
};

}  // namespace platform
