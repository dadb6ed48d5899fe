#include "platform/InstanceGuard.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* lockName = "PICTRIMLUMO";

std::string fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string reasonOf(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// A folder made for the user alone, or one there already that is the user's
// own and open to no one else.
// The cache folder itself is made too where it is missing.
bool privateFolder(const std::string& path, std::string& why)
{
    ::mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        why = path + ": " + reasonOf("mkdir");
        return false;
    }
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0) {
        why = path + ": " + reasonOf("lstat");
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        why = path + ": not a folder of the user's own, closed to others";
        return false;
    }
    return true;
}

}  // namespace

InstanceGuard::~InstanceGuard()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string InstanceGuard::lockPath()
{
    const std::string runtimeDir = fromEnvironment("XDG_RUNTIME_DIR");
    if (!runtimeDir.empty())
        return runtimeDir + "/" + lockName;
    const std::string tmp = fromEnvironment("TMPDIR");
    return (tmp.empty() ? "/tmp" : tmp) + "/" + lockName + "-" + std::to_string(::getuid());
}

std::string InstanceGuard::privateLockPath()
{
    std::string cache = fromEnvironment("XDG_CACHE_HOME");
    const std::string home = fromEnvironment("HOME");
    if (cache.empty() && !home.empty())
        cache = home + "/.cache";
    return cache.empty() ? "" : cache + "/pictrim/" + lockName;
}

// Only a regular file of the user's own will do: opened without following a
// link (another user could point one at a file of the user's), and checked
// after opening (another user's file, or their FIFO, would let them stop
// every start). Close-on-exec keeps the lock out of programs we start (the
// text viewer), which would otherwise hold it after we end.
InstanceGuard::Outcome InstanceGuard::tryLock(const std::string& path, std::string& why)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = path + ": " + reasonOf("open");
        return Outcome::Unusable;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        why = path + ": not a regular file of the user's own";
        return Outcome::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        why = path + ": " + reasonOf("flock");
        ::close(fd);
        if (held)
            runningInstancePath_ = path;
        return held ? Outcome::HeldElsewhere : Outcome::Unusable;
    }
    fd_ = fd;
    heldPath_ = path;
    return Outcome::Held;
}

bool InstanceGuard::acquire()
{
    if (fd_ >= 0)
        return true;
    failure_.clear();
    std::string why;
    Outcome outcome = tryLock(lockPath(), why);
    if (outcome == Outcome::Unusable) {
        const std::string whyNot = why;
        const std::string fallback = privateLockPath();
        if (fallback.empty())
            why = "neither XDG_CACHE_HOME nor HOME is set";
        else if (privateFolder(fallback.substr(0, fallback.rfind('/')), why))
            outcome = tryLock(fallback, why);
        if (outcome == Outcome::Unusable)
            failure_ = "cannot take the single-instance lock (" + whyNot + "; " + why + ")";
    }
    return outcome == Outcome::Held;
}

}  // namespace platform
