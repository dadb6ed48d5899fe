#pragma once
// Errors raised by the core carry the exact text the user sees in the error
// box, and beside it a short technical reason (which check refused what) for
// tests and logs; the user never sees the reason.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace picture {

enum class ErrorKind {
    InvalidGraphic,       // not a picture we can make: bad header, unsupported layout, too large
    ReadError,            // data ends before the headers, masks or colour table are complete
    OpenFailed,           // the file cannot be opened for reading
    CreateFailed,         // the file cannot be created or replaced
    WriteFailed,          // fewer bytes written than asked
    JpegHeader,           // the JPEG header cannot be read (the open command passes over it silently)
    Jpeg,                 // libjpeg failed after a good header, or while encoding
    UnknownExtension,     // the file name's extension names no picture format we read
    EmptyPicture,         // a picture without pixels where pixels are needed
    Unsupported           // anything else the core refuses
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message, std::string reason = {})
        : std::runtime_error(message), kind_(kind), reason_(std::move(reason))
    {
    }
    ErrorKind kind() const { return kind_; }
    const std::string& reason() const { return reason_; }

private:
    ErrorKind kind_;
    std::string reason_;
};

// The messages, exactly as the user sees them (UTF-8; the half-width katakana are intended).
namespace messages {
inline constexpr std::string_view invalidBitmap = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です";
inline constexpr std::string_view streamRead = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";
inline constexpr std::string_view streamWrite = "ｽﾄﾘｰﾑへの書き込みｴﾗｰ";
std::string cannotOpen(std::string_view path);          // "ﾌｧｲﾙ %s は開けません"
std::string cannotCreate(std::string_view path);        // "ﾌｧｲﾙ %s を作成できません"
std::string jpegError(int code);                        // "JPEG error #%d"
std::string unknownExtension(std::string_view ext);     // "拡張子 .%s の画像形式は処理できません"
inline constexpr std::string_view emptyPicture = "画像がありません";
inline constexpr std::string_view outOfMemory = "メモリが足りません";
inline constexpr std::string_view wallpaperSettingFailed = "'TileWallpaper' の設定に失敗しました";
inline constexpr std::string_view unsupportedClipboard = "未対応のｸﾘｯﾌﾟﾎﾞｰﾄﾞ ﾃﾞｰﾀです";
}  // namespace messages

}  // namespace picture
