#include "platform/FileHandover.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "picture/FileDescriptor.h"

namespace platform {

namespace {

// Far more than any command line; a peer sending more is not a second start.
constexpr size_t longestMessage = 1 << 20;
// A second start writes its names at once and closes; a peer that stalls
// is left after this long, so the running window is never held up.
constexpr int patienceMs = 2000;

bool addressOf(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Waits up to the deadline for fd to be ready for `events`.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, int(left.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool writeWhole(int fd, const QByteArray& bytes, std::chrono::steady_clock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        const ssize_t written = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        sent += std::max<ssize_t>(written, 0);
    }
    return true;
}

// Everything the peer sends until it closes; nothing when it sends too much
// or stalls.
std::optional<QByteArray> readToEnd(int fd, std::chrono::steady_clock::time_point deadline)
{
    QByteArray message;
    char buffer[4096];
    for (;;) {
        if (!waitFor(fd, POLLIN, deadline))
            return std::nullopt;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got == 0)
            return message;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return std::nullopt;
        }
        message.append(buffer, got);
        if (size_t(message.size()) > longestMessage)
            return std::nullopt;
    }
}

QByteArray messageOf(const QStringList& paths)
{
    QByteArray message;
    for (const QString& path : paths) {
        message += QFile::encodeName(QFileInfo(path).absoluteFilePath());
        message += '\0';
    }
    return message;
}

QStringList pathsOf(const QByteArray& message)
{
    QStringList paths;
    for (const QByteArray& name : message.split('\0'))
        if (!name.isEmpty())
            paths += QFile::decodeName(name);
    return paths;
}

}  // namespace

std::string handoverSocketPath(const std::string& lockPath)
{
    return lockPath + ".socket";
}

bool handOverFiles(const std::string& socketPath, const QStringList& paths)
{
    sockaddr_un address;
    if (!addressOf(socketPath, address))
        return false;
    picture::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0 || ::connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    // Another user could have put a socket of their own at that name.
    if (!peerIsThisUser(socket.get()))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    if (!writeWhole(socket.get(), messageOf(paths), deadline) || ::shutdown(socket.get(), SHUT_WR) != 0)
        return false;
    // The running instance closes once it has taken the names.
    return readToEnd(socket.get(), deadline).has_value();
}

FileHandoverListener::FileHandoverListener(std::string socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath))
{
    sockaddr_un address;
    if (!addressOf(socketPath_, address))
        return;
    picture::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return;
    ::unlink(socketPath_.c_str());
    const mode_t oldMask = ::umask(077);
    const bool bound = ::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(socket.get(), 8) != 0)
        return;
    fd_ = socket.release();
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &FileHandoverListener::takeConnection);
}

FileHandoverListener::~FileHandoverListener()
{
    if (fd_ < 0)
        return;
    notifier_.reset();
    ::close(fd_);
    ::unlink(socketPath_.c_str());
}

void FileHandoverListener::takeConnection()
{
    picture::FileDescriptor peer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (peer.get() < 0 || !peerIsThisUser(peer.get()))
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    const std::optional<QByteArray> message = readToEnd(peer.get(), deadline);
    if (!message)
        return;
    // Closing tells the second start that its names were taken.
    ::close(peer.release());
    emit filesHandedOver(pathsOf(*message));
}

}  // namespace platform
