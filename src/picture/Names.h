#pragma once
// File-name rules shared by opening, saving and the command state. Names are
// UTF-8 paths with "/" as the only path delimiter.
#include <string>
#include <string_view>

namespace picture {

// True when the two are equal but for the case of ASCII letters.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// True when the last three bytes of the name are "bmp" in any ASCII case: the
// whole name counts, not an extension after a dot ("photobmp" passes,
// "photo.bmp.jpg" does not). This alone chooses BMP or JPEG everywhere.
bool IsBitmapName(std::string_view name);

// The part from the last dot that follows the last "/", dot included; empty
// when there is no such dot.
std::string ExtractFileExt(std::string_view name);

// True when ExtractFileExt(name) equals ext (dot included, ext in lower
// case) without regard to ASCII case.
bool HasFileExt(std::string_view name, std::string_view ext);

// The name with its extension (as ExtractFileExt finds it) replaced by ext;
// a name without an extension gets ext appended.
std::string ChangeFileExt(std::string_view name, std::string_view ext);

}  // namespace picture
