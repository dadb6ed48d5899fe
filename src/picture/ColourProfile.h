#pragma once
// Pictures whose files say in which colours their values are meant, brought
// to sRGB, the colours the screen and the saved files are taken to be in.
// A picture without such a statement is left exactly as decoded.
#include <cstdint>
#include <memory>
#include <span>

#include "Bitmap.h"

namespace picture {

// Converts a decoded picture (24-bit blue, green, red pixels, or a picture
// with a colour table, whose entries are converted) from the colours of
// the ICC profile to sRGB. A profile of a matrix and curves is applied
// relative colorimetric with black-point compensation; a profile with a
// perceptual table, perceptual. A profile Little CMS cannot read, or one
// of another colour space than the picture's (a CMYK profile on an RGB
// picture, an RGB profile on gray levels), leaves the picture as it is: the
// values are then shown as sRGB, as a file without a profile. So does a
// profile of sRGB's own primaries and curves (whoever wrote it), so that an
// sRGB picture opens exactly as the same file without a profile.
void convertProfileToSrgb(Bitmap& picture, std::span<const uint8_t> iccProfile);

// The same for colours stated as red, green, blue and white chromaticities
// (x, y each, in that order; the sRGB ones when null) and a tone curve:
// a power of exponent 'exponent' (value = level ^ exponent), or the sRGB
// curve when exponent is 0. Colours equal to sRGB's within what 8 bits show
// leave the picture untouched.
void convertPrimariesToSrgb(Bitmap& picture, const double* chromaticities, double exponent);

class MatrixProfileToSrgb;

// The conversion of a 24-bit picture's rows from a profile's colours to
// sRGB, made once and applied band by band: by a decoder as its rows come.
// The same rules as convertProfileToSrgb decide what it does.
class RowsToSrgb {
public:
    // None when the profile leaves 24-bit rows as they are.
    static std::unique_ptr<RowsToSrgb> forProfile(std::span<const uint8_t> iccProfile);
    // The same for a Little CMS profile (a cmsHPROFILE), null included.
    static std::unique_ptr<RowsToSrgb> forLittleCmsProfile(void* profile);
    ~RowsToSrgb();
    RowsToSrgb(const RowsToSrgb&) = delete;
    RowsToSrgb& operator=(const RowsToSrgb&) = delete;

    // Rows [begin, end) of a 24-bit picture, in place.
    void convert(Bitmap& picture, int32_t begin, int32_t end) const;

private:
    RowsToSrgb(std::unique_ptr<MatrixProfileToSrgb> tables, void* transform);
    std::unique_ptr<MatrixProfileToSrgb> tables_;
    void* transform_;
};

// Turns rows of CMYK (as libjpeg hands them over, inverted when an Adobe
// marker says so) into blue, green, red: through the profile when it is a
// readable CMYK profile, else by the plain formula channel = (1 - c)(1 - k).
class CmykConverter {
public:
    CmykConverter(std::span<const uint8_t> iccProfile, bool inverted);
    ~CmykConverter();
    CmykConverter(const CmykConverter&) = delete;
    CmykConverter& operator=(const CmykConverter&) = delete;
    void convert(const uint8_t* cmyk, uint8_t* bgr, int32_t width) const;

private:
    void* transform_ = nullptr;
    bool inverted_;
};

}  // namespace picture
