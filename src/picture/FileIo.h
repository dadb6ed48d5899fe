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

// Writes to a temporary file in the target's folder and renames it over the
// target once complete, so a failure leaves any existing file as it was and
// no partial file behind. A symbolic link is followed and the file it leads
// to is replaced (the temporary file goes in that file's folder). A file with
// other hard links is replaced under the name given only: the other names
// keep the old contents, as no write ever goes into the old file itself.
// Throws Error(CreateFailed), before anything is written, when the target
// exists but is no regular file or the user could not open it for writing
// (a read-only file), and when the temporary file cannot be made or renamed;
// Error(WriteFailed) when the bytes do not all go out.
void writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes);
// The same for a file made of several pieces, written one after another
// (headers and a picture's own rows, without first joining them in memory).
void writeFileReplacing(const std::string& path, std::span<const std::span<const uint8_t>> pieces);

}  // namespace picture
