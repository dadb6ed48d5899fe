#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "Error.h"

namespace picture {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { int fd = fd_; fd_ = -1; return fd; }

private:
    int fd_;
};

std::string folderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// New files get the usual permissions; a replaced file keeps its own.
mode_t modeForTarget(const std::string& path)
{
    struct stat existing{};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::vector<uint8_t> readFile(const std::string& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info{};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw Error(ErrorKind::OpenFailed, messages::cannotOpen(path));
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(info.st_size));
    uint8_t chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error(ErrorKind::OpenFailed, messages::cannotOpen(path));
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes)
{
    const std::span<const uint8_t> whole[] = {bytes};
    writeFileReplacing(path, whole);
}

void writeFileReplacing(const std::string& path, std::span<const std::span<const uint8_t>> pieces)
{
    struct stat target{};
    if (path.empty() || (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)))
        throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path));
    std::string temporary = folderOf(path) + "/.pictrim-XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path));
    ::fchmod(fd.get(), modeForTarget(path));
    bool written = std::all_of(pieces.begin(), pieces.end(), [&](auto piece) { return writeAll(fd.get(), piece); }) &&
                   ::fsync(fd.get()) == 0;
    bool closed = ::close(fd.release()) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        throw Error(ErrorKind::WriteFailed, std::string(messages::streamWrite));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path));
    }
}

}  // namespace picture
