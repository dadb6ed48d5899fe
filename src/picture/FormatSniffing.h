#pragma once
// Which format a file is by its first bytes, for a file whose name says
// another one (browsers and phones save PNG, WebP or HEIC data as ".jpg").
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "PictureFormats.h"

namespace picture {

// How many first bytes formatOfContent looks at.
inline constexpr size_t sniffedBytes = 16;

// The format whose signature the bytes start with; none for anything else.
std::optional<PictureFormat> formatOfContent(std::span<const uint8_t> head);

// formatOfContent of a file's first bytes; none when it cannot be read.
std::optional<PictureFormat> formatOfFileContent(const std::string& path);

}  // namespace picture
