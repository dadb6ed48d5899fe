#include "ColourProfile.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "MatrixProfile.h"
#include "RowBands.h"

namespace picture {

namespace {

// A Little CMS object, released when it goes.
template <typename Handle, auto release>
class Held {
public:
    explicit Held(Handle handle) : handle_(handle) {}
    ~Held()
    {
        if (handle_)
            release(handle_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Handle get() const { return handle_; }

private:
    Handle handle_;
};

using Profile = Held<cmsHPROFILE, cmsCloseProfile>;
using Transform = Held<cmsHTRANSFORM, cmsDeleteTransform>;

Profile openProfile(std::span<const uint8_t> icc)
{
    if (icc.empty() || icc.size() > UINT32_MAX)
        return Profile(nullptr);
    return Profile(cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())));
}

// A matrix-and-curves profile (the cameras', the phones', Adobe RGB)
// maps colours the same under every intent; relative colorimetric keeps
// every colour sRGB can show as it is, and black-point compensation keeps
// the profile's black black. A profile with a perceptual table (the print
// profiles, CMYK mostly) was given it to squeeze its gamut into smaller
// ones, which is what a conversion to sRGB needs.
cmsUInt32Number intentFor(cmsHPROFILE profile)
{
    return cmsIsCLUT(profile, INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT) ? INTENT_PERCEPTUAL : INTENT_RELATIVE_COLORIMETRIC;
}

// The one-pixel cache is off, so that threads may share the transform.
cmsHTRANSFORM transformToSrgb(cmsHPROFILE from, cmsUInt32Number inputFormat)
{
    Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb.get())
        return nullptr;
    return cmsCreateTransform(from, inputFormat, srgb.get(), TYPE_BGR_8, intentFor(from),
                              cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE);
}

bool hasGrayTable(const Bitmap& picture)
{
    return std::all_of(picture.palette.begin(), picture.palette.end(),
                       [](const PaletteEntry& e) { return e.red == e.green && e.green == e.blue; });
}

void convertTable(cmsHPROFILE from, Bitmap& picture)
{
    const bool gray = cmsGetColorSpace(from) == cmsSigGrayData;
    if (gray && !hasGrayTable(picture))
        return;
    Transform transform(transformToSrgb(from, gray ? TYPE_GRAY_8 : TYPE_BGR_8));
    if (!transform.get())
        return;
    for (PaletteEntry& entry : picture.palette) {
        uint8_t in[3] = {entry.blue, entry.green, entry.red};
        uint8_t out[3];
        cmsDoTransform(transform.get(), gray ? &entry.blue : in, out, 1);
        entry.blue = out[0];
        entry.green = out[1];
        entry.red = out[2];
    }
}

// sRGB's curve: the level (0 to 1) of a linear value.
double srgbLevel(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// A curve that takes every 8-bit level within a quarter of a level of
// where sRGB's curve takes it.
bool isSrgbCurve(const cmsToneCurve* curve)
{
    for (int level = 0; level < 256; ++level) {
        const double linear = cmsEvalToneCurveFloat(curve, cmsFloat32Number(level / 255.0));
        if (std::abs(srgbLevel(linear) * 255 - level) > 0.25)
            return false;
    }
    return true;
}

bool nearXyz(const cmsCIEXYZ& a, const cmsCIEXYZ& b)
{
    // The sRGB profiles in use round the primaries and their adaptation to
    // D50 each their own way: up to 0.0002 apart.
    constexpr double tolerance = 0.0005;
    return std::abs(a.X - b.X) < tolerance && std::abs(a.Y - b.Y) < tolerance && std::abs(a.Z - b.Z) < tolerance;
}

// A profile of sRGB's primaries and curves, as the cameras, the phones and
// most programs write for sRGB pictures: such a picture is sRGB already,
// and a round trip through the profile would only move some levels by one.
bool isSrgb(cmsHPROFILE profile)
{
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile) ||
        cmsIsCLUT(profile, INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT) ||
        cmsIsCLUT(profile, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_INPUT))
        return false;
    Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb.get())
        return false;
    constexpr cmsTagSignature colorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    constexpr cmsTagSignature curves[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int channel = 0; channel < 3; ++channel) {
        const auto* colorant = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[channel]));
        const auto* srgbColorant = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb.get(), colorants[channel]));
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curves[channel]));
        if (!colorant || !srgbColorant || !curve || !nearXyz(*colorant, *srgbColorant) || !isSrgbCurve(curve))
            return false;
    }
    return true;
}

void convertWith(cmsHPROFILE from, Bitmap& picture)
{
    if (!picture.palette.empty()) {
        if (from && !isSrgb(from))
            convertTable(from, picture);
        return;
    }
    if (picture.bitsPerPixel() != 24)
        return;
    // A large photo is converted in bands on every core.
    if (const std::unique_ptr<RowsToSrgb> rows = RowsToSrgb::forLittleCmsProfile(from))
        inRowBands(picture.height(), bandsFor(picture.height()),
                   [&](int32_t, int32_t begin, int32_t end) { rows->convert(picture, begin, end); });
}

constexpr double srgbChromaticities[8] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};

bool nearSrgb(const double* chromaticities, double exponent)
{
    const bool srgbPrimaries =
        !chromaticities || std::equal(chromaticities, chromaticities + 8, srgbChromaticities,
                                      [](double a, double b) { return std::abs(a - b) < 0.002; });
    // PNG files say sRGB's curve in the one number gAMA holds as 1 / 2.2.
    return srgbPrimaries && (exponent == 0 || std::abs(exponent - 2.2) < 0.02);
}

cmsToneCurve* toneCurve(double exponent)
{
    if (exponent != 0)
        return cmsBuildGamma(nullptr, exponent);
    const double srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
}

}  // namespace

void convertProfileToSrgb(Bitmap& picture, std::span<const uint8_t> iccProfile)
{
    Profile from = openProfile(iccProfile);
    convertWith(from.get(), picture);
}

void convertPrimariesToSrgb(Bitmap& picture, const double* chromaticities, double exponent)
{
    if (nearSrgb(chromaticities, exponent) || !std::isfinite(exponent) || exponent < 0 || exponent > 10)
        return;
    const double* c = chromaticities ? chromaticities : srgbChromaticities;
    const cmsCIExyY white{c[6], c[7], 1.0};
    const cmsCIExyYTRIPLE primaries{{c[0], c[1], 1.0}, {c[2], c[3], 1.0}, {c[4], c[5], 1.0}};
    cmsToneCurve* curve = toneCurve(exponent);
    if (!curve)
        return;
    cmsToneCurve* curves[3] = {curve, curve, curve};
    Profile from(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    convertWith(from.get(), picture);
}

std::unique_ptr<RowsToSrgb> RowsToSrgb::forProfile(std::span<const uint8_t> iccProfile)
{
    Profile from = openProfile(iccProfile);
    return forLittleCmsProfile(from.get());
}

std::unique_ptr<RowsToSrgb> RowsToSrgb::forLittleCmsProfile(void* profile)
{
    const cmsHPROFILE from = profile;
    if (!from || isSrgb(from) || cmsGetColorSpace(from) != cmsSigRgbData)
        return nullptr;
    if (std::unique_ptr<MatrixProfileToSrgb> tables = MatrixProfileToSrgb::of(from))
        return std::unique_ptr<RowsToSrgb>(new RowsToSrgb(std::move(tables), nullptr));
    if (cmsHTRANSFORM transform = transformToSrgb(from, TYPE_BGR_8))
        return std::unique_ptr<RowsToSrgb>(new RowsToSrgb(nullptr, transform));
    return nullptr;
}

RowsToSrgb::RowsToSrgb(std::unique_ptr<MatrixProfileToSrgb> tables, void* transform)
    : tables_(std::move(tables)), transform_(transform)
{
}

RowsToSrgb::~RowsToSrgb()
{
    if (transform_)
        cmsDeleteTransform(transform_);
}

void RowsToSrgb::convert(Bitmap& picture, int32_t begin, int32_t end) const
{
    if (tables_) {
        for (int32_t y = begin; y < end; ++y)
            tables_->convert(picture.row(y), picture.width());
        return;
    }
    for (int32_t y = begin; y < end; ++y) {
        uint8_t* row = picture.row(y);
        cmsDoTransform(transform_, row, row, cmsUInt32Number(picture.width()));
    }
}

CmykConverter::CmykConverter(std::span<const uint8_t> iccProfile, bool inverted) : inverted_(inverted)
{
    Profile from = openProfile(iccProfile);
    if (from.get() && cmsGetColorSpace(from.get()) == cmsSigCmykData)
        transform_ = transformToSrgb(from.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8);
}

CmykConverter::~CmykConverter()
{
    if (transform_)
        cmsDeleteTransform(transform_);
}

void CmykConverter::convert(const uint8_t* cmyk, uint8_t* bgr, int32_t width) const
{
    if (transform_) {
        cmsDoTransform(transform_, cmyk, bgr, cmsUInt32Number(width));
        return;
    }
    for (int32_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        // Ink left out, 255 for none: inverted files store it so.
        auto blank = [&](int i) { return unsigned(inverted_ ? cmyk[i] : 255 - cmyk[i]); };
        const unsigned white = blank(3);
        bgr[0] = uint8_t((blank(2) * white + 127) / 255);
        bgr[1] = uint8_t((blank(1) * white + 127) / 255);
        bgr[2] = uint8_t((blank(0) * white + 127) / 255);
    }
}

}  // namespace picture
