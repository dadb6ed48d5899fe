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

// The save-dialog filter entries, 1-based as the dialog counts them.
inline constexpr int bitmapFilterIndex = 1;
inline constexpr int jpegFilterIndex = 2;
inline constexpr int pngFilterIndex = 3;

// The name Save As writes to: a name with any extension (a lone final dot
// included) stays as typed; otherwise the chosen filter entry's extension is
// added, ".bmp" for the bitmap entry, ".jpg" for the JPEG entry and ".png"
// for the PNG entry.
std::string completeSaveName(std::string_view name, int filterIndex);

}  // namespace picture
