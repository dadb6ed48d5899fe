#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "Error.h"
#include "InputFile.h"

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

// The name a symbolic link chain ends in; a relative link is read from the
// link's own folder. The name itself when it is no link (or does not exist).
std::string followLinks(const std::string& path)
{
    constexpr int maxLinks = 40;  // as many as the kernel follows
    std::string name = path;
    for (int i = 0; i < maxLinks; ++i) {
        struct stat info{};
        if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return name;
        std::string target(size_t(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
        if (n < 0 || size_t(n) >= target.size())
            break;
        target.resize(size_t(n));
        name = target.starts_with('/') ? target : folderOf(name) + "/" + target;
    }
    throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path));
}

// An existing target must be a regular file the user could open for writing:
// the same test open() makes, so root keeps its rights and a read-only file
// stays as it is, though the folder would allow renaming over it.
void checkReplaceable(const std::string& target, const std::string& path)
{
    struct stat info{};
    if (target.empty())
        throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path));
    if (::stat(target.c_str(), &info) != 0)
        return;  // a new file: the folder decides
    if (!S_ISREG(info.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path));
}

}  // namespace

std::vector<uint8_t> readFile(const std::string& path)
{
    InputFile file(path);
    std::vector<uint8_t> bytes(size_t(file.size()));
    bytes.resize(file.readOrThrow(bytes));
    uint8_t chunk[1 << 16];
    while (size_t n = file.readOrThrow(chunk))  // the file grew while it was read
        bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
}

void writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes)
{
    const std::span<const uint8_t> whole[] = {bytes};
    writeFileReplacing(path, whole);
}

void writeFileReplacing(const std::string& path, std::span<const std::span<const uint8_t>> pieces)
{
    const std::string target = path.empty() ? path : followLinks(path);
    checkReplaceable(target, path);
    std::string temporary = folderOf(target) + "/.pictrim-XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path));
    ::fchmod(fd.get(), modeForTarget(target));
    bool written = std::all_of(pieces.begin(), pieces.end(), [&](auto piece) { return writeAll(fd.get(), piece); }) &&
                   ::fsync(fd.get()) == 0;
    bool closed = ::close(fd.release()) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        throw Error(ErrorKind::WriteFailed, std::string(messages::streamWrite));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path));
    }
}

}  // namespace picture
