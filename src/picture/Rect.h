#pragma once
#include <cstdint>

namespace picture {

// Four signed 32-bit edges. A selection frame uses inclusive corners
// (width Right - Left + 1); rectangles handed to copy operations use
// exclusive Right and Bottom.
struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace picture
