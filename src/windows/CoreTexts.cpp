/*
 * Puts the core's texts into the user's language through Qt's translation tables, under the
 * "Messages" and "DialogCaptions" contexts, with the core's own strings as the keys. The lists
 * here let the translation tools find those strings, and a compile-time check keeps the message
 * list equal to picture::messages::all.
 */
#include "CoreTexts.h"

#include <QCoreApplication>
#include <algorithm>
#include <span>

namespace {

// The core's texts for the translation tools, which read only code that
// names its texts through Qt: each list holds exactly the core's own texts.
constexpr const char* messages[] = {
    QT_TRANSLATE_NOOP("Messages", "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"),
    QT_TRANSLATE_NOOP("Messages", "ｽﾄﾘｰﾑからの読み込みｴﾗｰ"),
    QT_TRANSLATE_NOOP("Messages", "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"),
    QT_TRANSLATE_NOOP("Messages", "ﾌｧｲﾙ %1 は開けません"),
    QT_TRANSLATE_NOOP("Messages", "ﾌｧｲﾙ %1 を作成できません"),
    QT_TRANSLATE_NOOP("Messages", "JPEG error #%1"),
    QT_TRANSLATE_NOOP("Messages", "拡張子 .%1 の画像形式は処理できません"),
    QT_TRANSLATE_NOOP("Messages", "画像がありません"),
    QT_TRANSLATE_NOOP("Messages", "メモリが足りません"),
    QT_TRANSLATE_NOOP("Messages", "'TileWallpaper' の設定に失敗しました"),
    QT_TRANSLATE_NOOP("Messages", "未対応のｸﾘｯﾌﾟﾎﾞｰﾄﾞ ﾃﾞｰﾀです"),
};

// The dialogs' captions, of the formats and of the open dialog's own entries.
[[maybe_unused]] constexpr const char* dialogCaptions[] = {
    QT_TRANSLATE_NOOP("DialogCaptions", "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)"),
    QT_TRANSLATE_NOOP("DialogCaptions", "JPEGﾌｧｲﾙ(*jpeg, *.jpg)"),
    QT_TRANSLATE_NOOP("DialogCaptions", "JPEGﾌｧｲﾙ(*.jpg)"),
    QT_TRANSLATE_NOOP("DialogCaptions", "PNGﾌｧｲﾙ(*.png)"),
    QT_TRANSLATE_NOOP("DialogCaptions", "すべての壁紙(*.bmp,*.jpeg.*.jpg)"),
    QT_TRANSLATE_NOOP("DialogCaptions", "その他の画像"),
};

constexpr bool sameTexts(std::span<const char* const> listed, std::span<const std::string_view> core)
{
    // The comparison reads each char pointer as a string_view, so contents are compared, not
    // addresses; std::ranges::equal fails on differing lengths or order.
    return std::ranges::equal(listed, core, [](const char* a, std::string_view b) { return a == b; });
}
static_assert(sameTexts(messages, picture::messages::all), "the core's messages and this list differ");

}  // namespace

QString userMessage(std::string_view message)
{
    // translate needs a null-terminated key, which a string_view need not be. The temporary string
    // lasts until the call returns.
    return QCoreApplication::translate("Messages", std::string(message).c_str());
}

QString userMessage(const picture::Error& error)
{
    const QString text = userMessage(error.pattern());
    // arg fills %1 with the part, so a pattern with %1 and the part "a.bmp" shows a.bmp there;
    // without a part the text keeps its %1.
    return error.part() ? text.arg(QString::fromStdString(*error.part())) : text;
}

std::string dialogCaption(std::string_view caption)
{
    return QCoreApplication::translate("DialogCaptions", std::string(caption).c_str()).toStdString();
}
