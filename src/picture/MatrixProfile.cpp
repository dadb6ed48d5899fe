/*
 * Builds tables that convert pixels from an RGB matrix-and-curves profile to sRGB without Little
 * CMS's transform. of() refuses other profiles and multiplies sRGB's inverse colorant matrix by
 * the profile's. For each input level, it folds the channel's curve and matrix column into integer
 * contributions and fills a table of sRGB's curve over linear light. convert then sums three
 * contributions per pixel, clamps the sum and looks it up.
 */
#include "MatrixProfile.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>

namespace picture {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

constexpr cmsTagSignature colorantTags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
constexpr cmsTagSignature curveTags[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};

// Red, green and blue to XYZ (D50): the colorants as the matrix's columns.
bool colorantMatrix(cmsHPROFILE profile, Matrix& m)
{
    for (int channel = 0; channel < 3; ++channel) {
        // A missing colorant tag makes cmsReadTag return null, and the profile is refused.
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorantTags[channel]));
        if (!xyz)
            return false;
        m[0][size_t(channel)] = xyz->X;
        m[1][size_t(channel)] = xyz->Y;
        m[2][size_t(channel)] = xyz->Z;
    }
    return true;
}

bool inverse(const Matrix& m, Matrix& r)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // A singular, near-singular or non-finite matrix has no usable inverse.
    if (!std::isfinite(det) || std::abs(det) < 1e-9)
        return false;
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            // The indices run cyclically, so each cofactor comes with the right sign and no
            // separate (-1)^(i+j); r[i][j] is the cofactor of m[j][i] over det.
            const size_t a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return true;
}

// The profile's colours to sRGB's, in linear light.
bool toSrgbMatrix(cmsHPROFILE profile, Matrix& m)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    Matrix fromSrgb{}, toSrgb{}, fromProfile{};
    // The steps short-circuit at the first failure; the sRGB profile is closed either way.
    const bool made = srgb && colorantMatrix(srgb, fromSrgb) && inverse(fromSrgb, toSrgb) &&
                      colorantMatrix(profile, fromProfile);
    if (srgb)
        cmsCloseProfile(srgb);
    if (!made)
        return false;
    // The product takes profile RGB to XYZ (D50) and on to linear sRGB.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            m[i][j] = 0;
            for (size_t k = 0; k < 3; ++k)
                m[i][j] += toSrgb[i][k] * fromProfile[k][j];
        }
    return true;
}

double srgbLevel(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

using Lanes = int32_t __attribute__((vector_size(16)));

// Kept apart for the processors that clamp four lanes in one step (SSE4.1),
// twice as fast as comparing and choosing.
#if defined(__x86_64__)
__attribute__((target_clones("sse4.1", "default")))
#endif
void convertPixels(const Lanes (*contributions)[256], const uint8_t* encode, int32_t one, int shift, uint8_t* bgr,
                   int32_t width)
{
    // half rounds the shift to the nearest table entry; full is linear light 1.
    const Lanes none{}, full = none + one, half = none + (1 << (shift - 1));
    for (int32_t x = 0; x < width; ++x, bgr += 3) {
        Lanes linear = contributions[0][bgr[0]] + contributions[1][bgr[1]] + contributions[2][bgr[2]];
        // Colours outside sRGB sum below 0 or above one and are clamped. For example, linear =
        // 1<<20 gives index (1048576 + 8) >> 4 = 65536, the table's last entry.
        linear = linear < none ? none : linear;
        linear = linear > full ? full : linear;
        const Lanes index = (linear + half) >> shift;
        // Looked up whole before writing: a byte written could be any table's.
        const uint8_t blue = encode[index[0]], green = encode[index[1]], red = encode[index[2]];
        bgr[0] = blue;
        bgr[1] = green;
        bgr[2] = red;
    }
}

}  // namespace

std::unique_ptr<MatrixProfileToSrgb> MatrixProfileToSrgb::of(void* handle)
{
    const cmsHPROFILE profile = handle;
    // A colour table for either intent would mean Little CMS converts through it rather than the
    // matrix.
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile) ||
        cmsIsCLUT(profile, INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT) ||
        cmsIsCLUT(profile, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_INPUT))
        return nullptr;
    Matrix m{};
    if (!toSrgbMatrix(profile, m))
        return nullptr;
    // A hostile profile's numbers could take the sums past what they hold.
    for (const auto& row : m)
        for (double value : row)
            if (!std::isfinite(value) || std::abs(value) > 16)
                return nullptr;
    // With every entry at most 16, a contribution is at most 16 * 2^20 = 2^24, and three of them
    // sum well within int32.
    std::unique_ptr<MatrixProfileToSrgb> tables(new MatrixProfileToSrgb);
    for (size_t channel = 0; channel < 3; ++channel) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curveTags[channel]));
        if (!curve || cmsEvalToneCurveFloat(curve, 0) > 1e-6f)
            return nullptr;
        // The pixels' channels come blue first, so do the tables' outputs.
        for (int level = 0; level < 256; ++level) {
            // Levels are sampled at level/255; a non-finite result counts as black.
            const double value = cmsEvalToneCurveFloat(curve, cmsFloat32Number(level / 255.0));
            const double linear = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
            // Input red (channel 0) fills table 2, matching the pixel byte order; output lane out
            // takes matrix row 2 - out for the same reason.
            Contribution& c = tables->contributions_[2 - channel][level];
            for (int out = 0; out < 3; ++out)
                c[out] = int32_t(std::lround(m[size_t(2 - out)][channel] * linear * linearOne));
        }
    }
    // Entry i stands for linear light i / 65536.
    for (size_t i = 0; i < tables->encode_.size(); ++i)
        tables->encode_[i] = uint8_t(std::lround(srgbLevel(double(i) / double(tables->encode_.size() - 1)) * 255));
    return tables;
}

void MatrixProfileToSrgb::convert(uint8_t* bgr, int32_t width) const
{
    convertPixels(contributions_, encode_.data(), linearOne, encodeShift, bgr, width);
}

}  // namespace picture
