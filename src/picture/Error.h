#pragma once
// Errors raised by the core carry the exact text the user sees in the error
// box, and beside it a short technical reason (which check refused what) for
// tests and logs; the user never sees the reason.
#include <optional>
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

// A message with one part that varies (a file name, a number): the fixed
// text keeps "%1" where the part goes, so that a translated text can take
// the part in its own place.
struct Message {
    std::string_view pattern;
    std::string part;
    std::string text() const;
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message, std::string reason = {})
        : std::runtime_error(message), kind_(kind), pattern_(message), reason_(std::move(reason))
    {
    }
    Error(ErrorKind kind, const Message& message, std::string reason = {})
        : std::runtime_error(message.text()),
          kind_(kind),
          pattern_(message.pattern),
          part_(message.part),
          reason_(std::move(reason))
    {
    }
    ErrorKind kind() const { return kind_; }
    // The message's fixed text and its varying part, apart; what() is the two together.
    const std::string& pattern() const { return pattern_; }
    const std::optional<std::string>& part() const { return part_; }
    const std::string& reason() const { return reason_; }

private:
    ErrorKind kind_;
    std::string pattern_;
    std::optional<std::string> part_;
    std::string reason_;
};

// A reason naming the system call that failed and errno's description.
std::string systemError(std::string_view call);

// The messages, exactly as the user sees them (UTF-8; the half-width katakana
// are intended). The window layer shows them in the user's language, with
// these texts as the keys of its translations.
namespace messages {
inline constexpr std::string_view invalidBitmap = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です";
inline constexpr std::string_view streamRead = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";
inline constexpr std::string_view streamWrite = "ｽﾄﾘｰﾑへの書き込みｴﾗｰ";
inline constexpr std::string_view cannotOpenPattern = "ﾌｧｲﾙ %1 は開けません";
inline constexpr std::string_view cannotCreatePattern = "ﾌｧｲﾙ %1 を作成できません";
inline constexpr std::string_view jpegErrorPattern = "JPEG error #%1";
inline constexpr std::string_view unknownExtensionPattern = "拡張子 .%1 の画像形式は処理できません";
Message cannotOpen(std::string_view path);
Message cannotCreate(std::string_view path);
Message jpegError(int code);
Message unknownExtension(std::string_view ext);
inline constexpr std::string_view emptyPicture = "画像がありません";
inline constexpr std::string_view outOfMemory = "メモリが足りません";
inline constexpr std::string_view wallpaperSettingFailed = "'TileWallpaper' の設定に失敗しました";
inline constexpr std::string_view unsupportedClipboard = "未対応のｸﾘｯﾌﾟﾎﾞｰﾄﾞ ﾃﾞｰﾀです";

// Every text above, for the window layer's list of what it translates.
inline constexpr std::string_view all[] = {
    invalidBitmap, streamRead, streamWrite, cannotOpenPattern, cannotCreatePattern, jpegErrorPattern,
    unknownExtensionPattern, emptyPicture, outOfMemory, wallpaperSettingFailed, unsupportedClipboard};
}  // namespace messages

}  // namespace picture
