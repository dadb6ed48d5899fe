#pragma once
namespace platform {

// The windows name the Japanese Windows fonts; these map them to the IPA
// fonts that Debian ships, which fontconfig does not alias by itself.
void substituteWindowsFonts();

// Font families as the windows name them.
namespace fontname {
inline constexpr const char* msPGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* msGothic = "ＭＳ ゴシック";
inline constexpr const char* msMincho = "ＭＳ 明朝";
}

}  // namespace platform
