#include "Error.h"

#include <cerrno>
#include <cstring>

namespace picture {

std::string systemError(std::string_view call)
{
    return std::string(call) + ": " + std::strerror(errno);
}

}  // namespace picture

namespace picture::messages {

std::string cannotOpen(std::string_view path)
{
    return "ﾌｧｲﾙ " + std::string(path) + " は開けません";
}

std::string cannotCreate(std::string_view path)
{
    return "ﾌｧｲﾙ " + std::string(path) + " を作成できません";
}

std::string jpegError(int code)
{
    return "JPEG error #" + std::to_string(code);
}

std::string unknownExtension(std::string_view ext)
{
    return "拡張子 ." + std::string(ext) + " の画像形式は処理できません";
}

}  // namespace picture::messages
