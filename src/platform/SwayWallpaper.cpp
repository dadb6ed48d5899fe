#include "SwayWallpaper.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

namespace {

enum MessageType : uint32_t { runCommand = 0, getVersion = 7 };

constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr size_t headerSize = sizeof magic + 2 * sizeof(uint32_t);
// Long enough for a compositor busy starting its background helper.
constexpr int replyTimeoutSeconds = 10;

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
    bool receiveAll(char* bytes, size_t size)
    {
        for (size_t got = 0; got < size;) {
            ssize_t n = ::recv(fd_, bytes + got, size - got, 0);
            if (n <= 0)
                return false;
            got += size_t(n);
        }
        return true;
    }
    bool open() const { return fd_ >= 0; }

private:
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

}  // namespace

SwayWallpaper::SwayWallpaper(std::string socketPath) : socketPath_(std::move(socketPath)) {}

std::string SwayWallpaper::backgroundCommand(const std::string& path, bool tiled)
{
    return "output * bg \"" + escapedPath(path) + "\" " + (tiled ? "tile" : "center");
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
    if (!isPictureFile(path))
        return false;
    std::optional<std::string> reply = exchange(socketPath_, runCommand, backgroundCommand(path, tiled_));
    return reply && allSucceeded(*reply);
}

}  // namespace platform
