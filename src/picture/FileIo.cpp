#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <utility>

#include "Error.h"
#include "FileDescriptor.h"
#include "InputFile.h"

namespace picture {

namespace {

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
    throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path), "too many symbolic links");
}

// An existing target must be a regular file the user could open for writing:
// the same test open() makes, so root keeps its rights and a read-only file
// stays as it is, though the folder would allow renaming over it.
void checkReplaceable(const std::string& target, const std::string& path)
{
    struct stat info{};
    auto refuse = [&](std::string reason) {
        throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path), std::move(reason));
    };
    if (target.empty())
        refuse("no file name");
    if (::stat(target.c_str(), &info) != 0)
        return;  // a new file: the folder decides
    if (!S_ISREG(info.st_mode))
        refuse("not a regular file");
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        refuse(systemError("write access"));
}

[[noreturn]] void refuseCreate(const std::string& path, std::string reason)
{
    throw Error(ErrorKind::CreateFailed, messages::cannotCreate(path), std::move(reason));
}

[[noreturn]] void refuseWrite(std::string reason)
{
    throw Error(ErrorKind::WriteFailed, std::string(messages::streamWrite), std::move(reason));
}

bool writePieces(int fd, std::span<const std::span<const uint8_t>> pieces)
{
    return std::all_of(pieces.begin(), pieces.end(), [&](auto piece) { return writeAll(fd, piece); });
}

// Everything written and on the disk; else why not.
std::string writeToDisk(int fd, std::span<const std::span<const uint8_t>> pieces)
{
    if (!writePieces(fd, pieces))
        return systemError("write");
    if (::fsync(fd) != 0)
        return systemError("fsync");
    return {};
}

std::optional<struct stat> existingFile(const std::string& target)
{
    struct stat info{};
    if (::stat(target.c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

// The new file gets the old one's owner and group where the process may give
// them (root may, and a user may give a file of their own another of their
// groups); false where it may not.
bool takeOwnerOf(int fd, const struct stat& old)
{
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        return false;
    if (info.st_uid == old.st_uid && info.st_gid == old.st_gid)
        return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// A hidden name beside the target, for the moment between linking the
// finished file in and renaming it over the target.
std::string passingName(const std::string& folder)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device random;
    std::string name = folder + "/.pictrim-";
    for (int i = 0; i < 6; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name;
}

// 0, or the errno of the failure.
int linkByDescriptor(int fd, const std::string& name)
{
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
    const std::string byProc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, byProc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// A file of no name can be linked in through /proc, or by a process
// privileged to link by descriptor alone.
bool canLinkUnnamedFiles()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

// The new content goes into a file of no name where the file system allows
// it, so that a save killed half-way leaves nothing behind; the finished file
// is linked in under a passing name and at once renamed over the target.
// Where the system refuses a file of no name, a hidden named one takes its place.
class NewFile {
public:
    NewFile(const std::string& folder, const std::string& path) : folder_(folder), path_(path)
    {
        if (canLinkUnnamedFiles()) {
            fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd_ >= 0)
                return;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                refuseCreate(path, systemError("temporary file"));
        }
        name_ = folder + "/.pictrim-XXXXXX";
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            name_.clear();
            refuseCreate(path, systemError("temporary file"));
        }
    }
    ~NewFile() { abandon(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int fd() const { return fd_; }

    // Closed and gone, name and all.
    void abandon()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (!name_.empty())
            ::unlink(name_.c_str());
        name_.clear();
    }

    void putInPlaceOf(const std::string& target)
    {
        if (name_.empty())
            linkIn();
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0)
            refuseWrite(systemError("close"));
        if (::rename(name_.c_str(), target.c_str()) != 0)
            refuseCreate(path_, systemError("rename"));
        name_.clear();
    }

private:
    void linkIn()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = passingName(folder_);
            const int error = linkByDescriptor(fd_, name);
            if (error == 0) {
                name_ = std::move(name);
                return;
            }
            if (error != EEXIST) {
                errno = error;
                refuseCreate(path_, systemError("link"));
            }
        }
        refuseCreate(path_, "no free name for the new file");
    }

    std::string folder_;
    std::string path_;
    int fd_ = -1;
    std::string name_;  // while the file has one
};

// --- writing into the existing file ---------------------------------------------

bool copyAll(int from, int to)
{
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0)
        return false;
    uint8_t chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(from, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(to, std::span(chunk, size_t(n))))
            return false;
    }
}

bool emptied(int fd)
{
    return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0;
}

// The file's old content, kept beside it under a name of its own until the
// new content is on the disk: a save that fails puts it back, and a save
// killed half-way leaves it for the user.
class OldContent {
public:
    OldContent(const std::string& target, const std::string& path, int file, mode_t mode)
        : name_(target + ".pictrim-old-XXXXXX"), fd_(::mkostemp(name_.data(), O_CLOEXEC))
    {
        if (fd_.get() < 0)
            refuseCreate(path, systemError("copy of the old file"));
        ::fchmod(fd_.get(), mode & 0777);
        if (!copyAll(file, fd_.get()) || ::fsync(fd_.get()) != 0) {
            const std::string reason = systemError("copy of the old file");
            ::unlink(name_.c_str());
            refuseCreate(path, reason);
        }
    }
    OldContent(const OldContent&) = delete;
    OldContent& operator=(const OldContent&) = delete;

    bool putBack(int file) { return emptied(file) && copyAll(fd_.get(), file) && ::fsync(file) == 0; }
    void remove() { ::unlink(name_.c_str()); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    FileDescriptor fd_;
};

// For a file whose owner or group this process may not give a new file: the
// file itself is written, after its old content is copied aside.
void writeIntoExisting(const std::string& target, const std::string& path, const struct stat& old,
                       std::span<const std::span<const uint8_t>> pieces)
{
    FileDescriptor file(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened{};
    if (file.get() < 0)
        refuseCreate(path, systemError("open for writing in place"));
    if (::fstat(file.get(), &opened) != 0 || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino)
        refuseCreate(path, "replaced while it was opened");
    OldContent oldContent(target, path, file.get(), old.st_mode);
    const std::string failure =
        emptied(file.get()) ? writeToDisk(file.get(), pieces) : systemError("ftruncate");
    if (failure.empty()) {
        oldContent.remove();
        return;
    }
    if (!oldContent.putBack(file.get()))
        refuseWrite(failure + "; the old content is kept in " + oldContent.name());
    oldContent.remove();
    refuseWrite(failure);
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
    const std::optional<struct stat> old = existingFile(target);
    NewFile file(folderOf(target), path);
    if (old && !takeOwnerOf(file.fd(), *old)) {
        file.abandon();
        writeIntoExisting(target, path, *old, pieces);
        return;
    }
    // After the owner: a change of owner clears the set-user-ID bits.
    ::fchmod(file.fd(), modeForTarget(target));
    const std::string failure = writeToDisk(file.fd(), pieces);
    if (!failure.empty())
        refuseWrite(failure);
    file.putInPlaceOf(target);
}

}  // namespace picture
