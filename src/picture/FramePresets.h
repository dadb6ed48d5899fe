#pragma once
// The frame sizes the Area menu offers: whole screens, and half screens for
// a desktop split in two. Menu captions and frame placement both read them here.
#include <array>
#include <cstdint>

namespace picture {

struct FramePreset {
    int32_t width;
    int32_t height;
};

inline constexpr std::array<FramePreset, 5> fullScreenPresets{{
    {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}}};
inline constexpr std::array<FramePreset, 5> halfScreenPresets{{
    {320, 480}, {400, 600}, {512, 768}, {576, 864}, {640, 1024}}};

}  // namespace picture
