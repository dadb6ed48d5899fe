/*
 * Turns errno into a reason naming the failed call, and fills a message's "%1" with its varying
 * part (a path, a number, an extension).
 */
#include "Error.h"

#include <cerrno>
#include <cstring>

namespace picture {

std::string systemError(std::string_view call)
{
    return std::string(call) + ": " + std::strerror(errno);
}

std::string Message::text() const
{
    std::string text(pattern);
    // Only the first "%1" is filled, and a pattern without one comes back unchanged: pattern "JPEG
    // error #%1" with part "42" gives "JPEG error #42".
    const size_t at = text.find("%1");
    return at == std::string::npos ? text : text.replace(at, 2, part);
}

}  // namespace picture

namespace picture::messages {

Message cannotOpen(std::string_view path)
{
    return {cannotOpenPattern, std::string(path)};
}

Message cannotCreate(std::string_view path)
{
    return {cannotCreatePattern, std::string(path)};
}

Message jpegError(int code)
{
    return {jpegErrorPattern, std::to_string(code)};
}

Message unknownExtension(std::string_view ext)
{
    return {unknownExtensionPattern, std::string(ext)};
}

}  // namespace picture::messages
