#pragma once
// Whether a file is still the one seen earlier: a picture read from a file,
// or written to it, is what that file holds for as long as the file is
// neither replaced nor changed.
#include <cstdint>
#include <optional>
#include <string>

namespace picture {

// The file's place on the disk, its size and the times of its last change of
// contents and of any change at all (which a tool resetting the first one
// cannot hide).
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file the path leads to (symbolic links followed); none
// when there is no such file or it cannot be looked at.
std::optional<FileStamp> fileStampOf(const std::string& path);

}  // namespace picture
