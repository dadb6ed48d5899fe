#pragma once
// Profiles of three tone curves and a matrix (Adobe RGB, Display P3, the
// cameras' and the phones': the profiles of nearly every photo), brought to
// sRGB by tables made once from the profile, which on a large photo cost a
// fraction of Little CMS's general transform.
#include <array>
#include <cstdint>
#include <memory>

namespace picture {

class MatrixProfileToSrgb {
public:
    // The tables for a Little CMS profile (a cmsHPROFILE); none when the
    // profile is of another kind: not RGB, with colour tables, or with a
    // black that is not black (which black-point compensation would move).
    // Relative colorimetric, as Little CMS converts such a profile under
    // every intent.
    static std::unique_ptr<MatrixProfileToSrgb> of(void* profile);

    // Blue, green, red pixels converted in place.
    void convert(uint8_t* bgr, int32_t width) const;

private:
    MatrixProfileToSrgb() = default;

    // Linear light in these units stands for 1.
    static constexpr int32_t linearOne = 1 << 20;
    // The curve's table holds 2^16 steps of linear light: a step is a
    // twentieth of a level where the curve is steepest, near black.
    static constexpr int encodeShift = 4;
    // What each level of an input channel adds to the output's blue, green
    // and red in linear light: the level through its curve, times the
    // matrix's column. Four lanes, added at once.
    using Contribution = int32_t __attribute__((vector_size(16)));
    Contribution contributions_[3][256] = {};
    // sRGB's curve: the level of linear light.
    std::array<uint8_t, (linearOne >> encodeShift) + 1> encode_{};
};

}  // namespace picture
