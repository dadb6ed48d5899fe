#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <limits>

#include "Error.h"
#include "ReadControl.h"

namespace picture {

namespace {

// A large request (a BMP's rows straight into the picture) is read in
// pieces, so that a cancel is seen and progress counted while a slow disk
// delivers it.
constexpr size_t largestPiece = 256 * 1024;

[[noreturn]] void refuse(const std::string& path, std::string reason)
{
    throw Error(ErrorKind::OpenFailed, messages::cannotOpen(path), std::move(reason));
}

}  // namespace

// The name is looked at before it is opened, and opened without blocking:
// opening a FIFO for reading would otherwise wait for a writer, and opening
// some devices has effects of its own. The descriptor is checked again, in
// case the name was replaced between the two.
InputFile::InputFile(const std::string& path) : path_(path), control_(ReadingUnder::current())
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        refuse(path, systemError("stat"));
    if (!S_ISREG(info.st_mode))
        refuse(path, "not a regular file");
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        refuse(path, systemError("open"));
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        refuse(path, "replaced by something other than a regular file while opened");
    }
    size_ = uint64_t(info.st_size);
    if (control_)
        control_->fileOpened(size_);
}

InputFile::~InputFile()
{
    ::close(fd_);
}

std::optional<size_t> InputFile::read(std::span<uint8_t> into) noexcept
{
    size_t done = 0;
    while (done < into.size() && position_ < uint64_t(std::numeric_limits<off_t>::max())) {
        if (control_ && control_->cancelled())
            return std::nullopt;
        const size_t piece = std::min(into.size() - done, largestPiece);
        ssize_t n = ::pread(fd_, into.data() + done, piece, off_t(position_));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += size_t(n);
        position_ += uint64_t(n);
        if (control_)
            control_->bytesArrived(size_t(n));
    }
    return done;
}

bool InputFile::cancelled() const noexcept
{
    return control_ && control_->cancelled();
}

void InputFile::countAgain() noexcept
{
    if (control_)
        control_->countAgain();
}

size_t InputFile::readOrThrow(std::span<uint8_t> into)
{
    auto got = read(into);
    if (!got)
        refuse(path_, systemError("read"));
    return *got;
}

}  // namespace picture
