/*
 * Compares names and finds, reads and replaces their extensions, folding only ASCII letters for
 * case. extensionStart is the rule all three extension functions share. The last dot counts only
 * when no '/' comes after it, so ExtractFileExt, HasFileExt and ChangeFileExt agree on where an
 * extension begins.
 */
#include "Names.h"

#include <algorithm>

namespace picture {

namespace {

char asciiLower(char c)
{
    // Bytes outside A to Z pass unchanged, including each byte of a multi-byte UTF-8 character, so
    // non-ASCII letters compare only byte for byte.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Where the extension starts, or npos when the name has none.
std::string_view::size_type extensionStart(std::string_view name)
{
    auto dot = name.rfind('.');
    auto slash = name.rfind('/');
    // A dot inside a folder name is not an extension: in "a.b/c" the dot at 1 lies before the
    // slash at 3, so the result is npos.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return std::string_view::npos;
    return dot;
}

}  // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool IsBitmapName(std::string_view name)
{
    constexpr std::string_view bmp = "bmp";
    return name.size() >= bmp.size() && equalsIgnoringAsciiCase(name.substr(name.size() - bmp.size()), bmp);
}

bool HasFileExt(std::string_view name, std::string_view ext)
{
    return equalsIgnoringAsciiCase(ExtractFileExt(name), ext);
}

std::string ExtractFileExt(std::string_view name)
{
    auto start = extensionStart(name);
    return start == std::string_view::npos ? std::string() : std::string(name.substr(start));
}

std::string ChangeFileExt(std::string_view name, std::string_view ext)
{
    auto start = extensionStart(name);
    // std::min turns npos into the whole length, so "photo" with ".png" gives "photo.png", while
    // "photo.jpg" is cut to "photo" first.
    std::string changed(name.substr(0, std::min(start, name.size())));
    changed += ext;
    return changed;
}

}  // namespace picture
