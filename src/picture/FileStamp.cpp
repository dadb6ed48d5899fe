/*
 * Takes a file's stamp from stat(), which follows symbolic links. Two stamps compared with == tell
 * whether the file was replaced or changed in between.
 */
#include "FileStamp.h"

#include <sys/stat.h>

namespace picture {

std::optional<FileStamp> fileStampOf(const std::string& path)
{
    struct stat seen {};
    // A file stat cannot reach gives no stamp, not an error.
    if (::stat(path.c_str(), &seen) != 0)
        return std::nullopt;
    return FileStamp{
        .device = uint64_t(seen.st_dev),
        .inode = uint64_t(seen.st_ino),
        .size = int64_t(seen.st_size),
        .modifiedSeconds = int64_t(seen.st_mtim.tv_sec),
        .modifiedNanoseconds = int64_t(seen.st_mtim.tv_nsec),
        .changedSeconds = int64_t(seen.st_ctim.tv_sec),
        .changedNanoseconds = int64_t(seen.st_ctim.tv_nsec),
    };
}

}  // namespace picture
