#pragma once
// An open file descriptor, closed when its holder ends.
#include <unistd.h>

#include <utility>

namespace picture {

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
    // Hands the descriptor over; the holder closes nothing then.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace picture
