#pragma once
// The core's only contact with the file system: whole files in, whole files out.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace picture {

// The whole file; throws Error(OpenFailed) with the path when it cannot be opened or read.
std::vector<uint8_t> readFile(const std::string& path);

// Writes to a temporary file in the target's folder and renames it over the
// target once complete, so a failure leaves any existing file as it was and
// no partial file behind. Throws Error(CreateFailed) when the temporary file
// cannot be made or renamed, Error(WriteFailed) when the bytes do not all go out.
void writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes);
// The same for a file made of several pieces, written one after another
// (headers and a picture's own rows, without first joining them in memory).
void writeFileReplacing(const std::string& path, std::span<const std::span<const uint8_t>> pieces);

}  // namespace picture
