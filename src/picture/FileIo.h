#pragma once
// Whole files in and out. Readers that take a file as they go use InputFile.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace picture {

// The whole file; throws Error(OpenFailed) with the path when it is no
// regular file or cannot be opened or read.
std::vector<uint8_t> readFile(const std::string& path);

// Writes to a new file in the target's folder and renames it over the
// target once complete, so a failure leaves any existing file as it was. The
// new file has no name while it is written where the file system allows it,
// so that even a killed save leaves nothing behind (else it is a hidden
// temporary file). A replaced file keeps its mode, owner and group: where
// this process may not give a new file that owner or group, the existing
// file is written instead, after its old content is copied aside (put back
// if the write fails, removed once the new content is on the disk). A
// symbolic link is followed and the file it leads to is replaced (the new
// file goes in that file's folder). A file with other hard links is replaced
// under the name given only, the other names keeping the old contents,
// except when it is written in place.
// Throws Error(CreateFailed), before anything is written, when the target
// exists but is no regular file or the user could not open it for writing
// (a read-only file), and when the new file cannot be made or put in place;
// Error(WriteFailed) when the bytes do not all go out.
void writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes);
// The same for a file made of several pieces, written one after another
// (headers and a picture's own rows, without first joining them in memory).
void writeFileReplacing(const std::string& path, std::span<const std::span<const uint8_t>> pieces);

}  // namespace picture
