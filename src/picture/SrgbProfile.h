#pragma once
// The ICC profile saved files carry to say their colours are sRGB.
#include <cstdint>
#include <span>

namespace picture {

// A version 4 matrix-and-curves profile of sRGB's primaries (adapted to
// D50) and sRGB's curve: 588 bytes.
std::span<const uint8_t> srgbProfile();

}  // namespace picture
