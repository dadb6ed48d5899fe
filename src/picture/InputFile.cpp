#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "Error.h"

namespace picture {

namespace {

[[noreturn]] void refuse(const std::string& path)
{
    throw Error(ErrorKind::OpenFailed, messages::cannotOpen(path));
}

}  // namespace

// The name is looked at before it is opened, and opened without blocking:
// opening a FIFO for reading would otherwise wait for a writer, and opening
// some devices has effects of its own. The descriptor is checked again, in
// case the name was replaced between the two.
InputFile::InputFile(const std::string& path) : path_(path)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        refuse(path);
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd_ >= 0)
            ::close(fd_);
        refuse(path);
    }
    size_ = uint64_t(info.st_size);
}

InputFile::~InputFile()
{
    ::close(fd_);
}

std::optional<size_t> InputFile::read(std::span<uint8_t> into) noexcept
{
    size_t done = 0;
    while (done < into.size() && position_ < uint64_t(std::numeric_limits<off_t>::max())) {
        ssize_t n = ::pread(fd_, into.data() + done, into.size() - done, off_t(position_));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += size_t(n);
        position_ += uint64_t(n);
    }
    return done;
}

size_t InputFile::readOrThrow(std::span<uint8_t> into)
{
    auto got = read(into);
    if (!got)
        refuse(path_);
    return *got;
}

}  // namespace picture
