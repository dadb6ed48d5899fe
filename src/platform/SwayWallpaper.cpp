#include "SwayWallpaper.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/GivenUp.h"

namespace platform {

namespace {

enum MessageType : uint32_t { runCommand = 0, getVersion = 7, getConfig = 9 };

constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr size_t headerSize = sizeof magic + 2 * sizeof(uint32_t);
// Long enough for a compositor busy starting its background helper.
constexpr int replyTimeoutSeconds = 10;
constexpr int pollSliceMs = 100;

class Socket {
public:
    explicit Socket(const std::string& path)
    {
        sockaddr_un address{};
        if (path.empty() || path.size() >= sizeof address.sun_path)
            return;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            return;
        timeval timeout{replyTimeoutSeconds, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool sendAll(const std::string& bytes)
    {
        for (size_t sent = 0; sent < bytes.size();) {
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }
    // Waits in short slices, so that Esc gives a stopped compositor up.
    bool receiveAll(char* bytes, size_t size)
    {
        for (size_t got = 0; got < size;) {
            if (!readable())
                return false;
            ssize_t n = ::recv(fd_, bytes + got, size - got, 0);
            if (n <= 0)
                return false;
            got += size_t(n);
        }
        return true;
    }
    bool open() const { return fd_ >= 0; }

private:
    bool readable() const
    {
        pollfd waiting{fd_, POLLIN, 0};
        for (int waited = 0; waited < replyTimeoutSeconds * 1000 && !givenUpHere(); waited += pollSliceMs) {
            int ready = ::poll(&waiting, 1, pollSliceMs);
            if (ready != 0)
                return ready > 0;
        }
        return false;
    }

    int fd_ = -1;
};

// One message and its reply's payload; nothing when the compositor cannot be
// reached or answers out of the protocol.
std::optional<std::string> exchange(const std::string& socketPath, MessageType type, const std::string& payload)
{
    Socket socket(socketPath);
    if (!socket.open())
        return std::nullopt;
    uint32_t fields[2] = {uint32_t(payload.size()), type};
    std::string message(magic, sizeof magic);
    message.append(reinterpret_cast<const char*>(fields), sizeof fields);
    message += payload;
    char header[headerSize];
    if (!socket.sendAll(message) || !socket.receiveAll(header, headerSize) ||
        std::memcmp(header, magic, sizeof magic) != 0)
        return std::nullopt;
    std::memcpy(fields, header + sizeof magic, sizeof fields);
    if (fields[1] != type)
        return std::nullopt;
    std::string reply(fields[0], '\0');
    if (!socket.receiveAll(reply.data(), reply.size()))
        return std::nullopt;
    return reply;
}

// True when every command of a RUN_COMMAND reply succeeded.
bool allSucceeded(const std::string& reply)
{
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(reply));
    if (!document.isArray() || document.array().isEmpty())
        return false;
    for (const QJsonValue& result : document.array())
        if (!result.toObject().value("success").toBool())
            return false;
    return true;
}

// The compositor expands the path like a shell word (after taking its own
// quotes off), so everything but plain characters is escaped; bytes of
// non-ASCII characters pass as they are.
std::string escapedPath(const std::string& path)
{
    std::string escaped;
    for (unsigned char c : path) {
        bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool plain = c >= 0x80 || letterOrDigit || std::strchr("/._ -", c);
        if (!plain)
            escaped += '\\';
        escaped += char(c);
    }
    return escaped;
}

// The compositor's command parser ends a command at a line's end, escaped or not.
bool takesName(const std::string& text)
{
    return text.find('\n') == std::string::npos;
}

// What the compositor answers to a command, or nothing.
bool commandSucceeds(const std::string& socketPath, const std::string& command)
{
    std::optional<std::string> reply = exchange(socketPath, runCommand, command);
    return reply && allSucceeded(*reply);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file's content through a file beside it renamed over it.
bool writeFile(const std::string& path, const std::string& text)
{
    gchar* folder = g_path_get_dirname(path.c_str());
    const bool made = g_mkdir_with_parents(folder, 0755) == 0;
    g_free(folder);
    return made && g_file_set_contents(path.c_str(), text.c_str(), gssize(text.size()), nullptr);
}

std::string userConfig(const char* relative)
{
    return std::string(g_get_user_config_dir()) + "/" + relative;
}

// The configuration files sway reads when started without -c, in its order.
std::vector<std::string> configCandidates()
{
    const std::string home = g_get_home_dir();
    return {home + "/.sway/config", userConfig("sway/config"), home + "/.i3/config", userConfig("i3/config"),
            "/etc/sway/config", "/etc/i3/config"};
}

// The loaded configuration's text, as the compositor has it.
std::optional<std::string> loadedConfig(const std::string& socketPath)
{
    std::optional<std::string> reply = exchange(socketPath, getConfig, "");
    if (!reply)
        return std::nullopt;
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(*reply));
    if (!document.isObject() || !document.object().value("config").isString())
        return std::nullopt;
    return document.object().value("config").toString().toStdString();
}

// The lines of the wallpapers' own file, one an output; every output's ("*")
// replaces them all.
std::string withBackground(const std::string& kept, const std::string& output, const std::string& line)
{
    const std::string prefix = "output " + output + " bg ";
    std::istringstream lines(kept);
    std::string result, each;
    while (std::getline(lines, each))
        if (output != "*" && !each.empty() && each.rfind(prefix, 0) != 0)
            result += each + "\n";
    return result + line + "\n";
}

// An output's name as a command takes it: quoted, as connector names need
// no escapes; every output is "*".
std::string outputWord(const std::string& name)
{
    return name == "*" ? name : "\"" + name + "\"";
}

}  // namespace

SwayWallpaper::SwayWallpaper(std::string socketPath) : socketPath_(std::move(socketPath)) {}

std::string SwayWallpaper::backgroundCommand(const std::string& path, bool tiled)
{
    return outputBackground("*", path, tiled ? "tile" : "center");
}

std::string SwayWallpaper::outputBackground(const std::string& output, const std::string& path, const char* mode)
{
    return "output " + outputWord(output) + " bg \"" + escapedPath(path) + "\" " + mode;
}

std::string SwayWallpaper::keptFile()
{
    return userConfig("pictrim/sway-wallpaper.conf");
}

// The background goes into a file of its own, which the configuration
// includes at its end, so that it outlasts a reload and the next login. The
// configuration the compositor loaded is found by its text among the files
// it reads when started without -c; a system-wide one is included from a
// new user configuration. One started with -c elsewhere is left alone.
void SwayWallpaper::keep(const std::string& output, const std::string& command) const
{
    if (!writeFile(keptFile(), withBackground(readFile(keptFile()), outputWord(output), command)))
        failPlacement("the wallpaper's configuration file cannot be written");
    const std::optional<std::string> loaded = loadedConfig(socketPath_);
    if (!loaded)
        return;
    const std::string include = "include \"" + escapedPath(keptFile()) + "\"";
    for (const std::string& candidate : configCandidates()) {
        if (!g_file_test(candidate.c_str(), G_FILE_TEST_IS_REGULAR))
            continue;
        const std::string text = readFile(candidate);
        if (text != *loaded)
            return;
        if (text.find(include) != std::string::npos)
            return;
        const bool systemWide = candidate.rfind("/etc/", 0) == 0;
        const std::string ownConfig = systemWide ? userConfig("sway/config") : candidate;
        const std::string newText = systemWide ? "include \"" + escapedPath(candidate) + "\"\n" + include + "\n"
                                               : text + (text.ends_with('\n') ? "" : "\n") + include + "\n";
        if (!writeFile(ownConfig, newText))
            failPlacement("the configuration cannot take the include");
        return;
    }
}

void SwayWallpaper::writePlacement(bool tiled)
{
    if (!exchange(socketPath_, getVersion, ""))
        failPlacement();
    tiled_ = tiled;
}

// The compositor starts its background helper afresh on every command, which
// reads the file again: the same path needs nothing more.
bool SwayWallpaper::setPicture(const std::string& path)
{
    if (!isPictureFile(path) || !takesName(path))
        return false;
    const std::string command = backgroundCommand(path, tiled_);
    if (!commandSucceeds(socketPath_, command))
        return false;
    keep("*", command);
    return true;
}

void SwayWallpaper::showOnMonitors(const std::vector<MonitorPicture>& pictures)
{
    for (const MonitorPicture& picture : pictures) {
        const std::string& name = picture.monitor->name;
        if (!isPictureFile(picture.path) || !takesName(picture.path) || name.empty() ||
            name.find_first_of("\"\n\\") != std::string::npos)
            failPlacement("a name sway cannot take");
        const std::string command = outputBackground(picture.monitor->name, picture.path, "center");
        if (!commandSucceeds(socketPath_, command))
            failPlacement("sway did not take " + command);
        keep(picture.monitor->name, command);
    }
}

}  // namespace platform
