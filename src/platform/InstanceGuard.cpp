#include "platform/InstanceGuard.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr const char* lockName = "PICTRIMLUMO";
}

InstanceGuard::~InstanceGuard()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string InstanceGuard::lockPath()
{
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir && *runtimeDir)
        return std::string(runtimeDir) + "/" + lockName;
    const char* tmp = std::getenv("TMPDIR");
    const std::string tmpDir = (tmp && *tmp) ? tmp : "/tmp";
    return tmpDir + "/" + lockName + "-" + std::to_string(::getuid());
}

bool InstanceGuard::acquire()
{
    if (fd_ >= 0)
        return true;
    // Close-on-exec keeps the lock out of programs we start (the text
    // viewer), which would otherwise hold it after we end.
    const int fd = ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace platform
