// Files that state their colours are sRGB open exactly as the same files
// without that statement; a profile that only looks like sRGB's does not.
// Profiles of curves and a matrix convert as Little CMS does in floating
// point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <lcms2.h>

#include "MadePng.h"
#include "jpeg_oracle.h"
#include "picture/ColourProfile.h"
#include "picture/PictureFiles.h"
#include "testsupport.h"

using oracle::commandOutput;
using oracle::readBytes;
using oracle::shellQuoted;
using oracle::writeBytes;
using testsupport::coloursOf;
using testsupport::sameColours;
using Bytes = std::vector<uint8_t>;

namespace {

const std::string iccFolder = "/usr/share/color/icc/";

// The file with these bytes put in at the offset.
Bytes withInserted(const Bytes& file, size_t at, std::string_view inserted)
{
    Bytes out;
    out.reserve(file.size() + inserted.size());
    out.assign(file.begin(), file.begin() + ptrdiff_t(at));
    out.insert(out.end(), inserted.begin(), inserted.end());
    out.insert(out.end(), file.begin() + ptrdiff_t(at), file.end());
    return out;
}

// A JPEG with the profile in one APP2 segment right after its SOI marker.
Bytes jpegWithProfile(const Bytes& jpeg, const Bytes& profile)
{
    const size_t length = 2 + 14 + profile.size();
    std::string segment = {'\xFF', '\xE2', char(length >> 8), char(length)};
    segment += std::string("ICC_PROFILE\0\1\1", 14) + std::string(profile.begin(), profile.end());
    return withInserted(jpeg, 2, segment);
}

// A PNG with the chunk right after its header (the signature and IHDR).
Bytes pngWithChunk(const Bytes& png, const char* type, const std::string& data)
{
    std::string chunk;
    madepng::appendChunk(chunk, type, data);
    return withInserted(png, 8 + 12 + 13, chunk);
}

std::string compressed(const Bytes& bytes)
{
    std::string out(compressBound(uLong(bytes.size())), '\0');
    uLongf size = uLongf(out.size());
    compress(reinterpret_cast<Bytef*>(out.data()), &size, bytes.data(), uLong(bytes.size()));
    out.resize(size);
    return out;
}

Bytes pngWithProfile(const Bytes& png, const Bytes& profile)
{
    return pngWithChunk(png, "iCCP", std::string("ICC profile\0\0", 13) + compressed(profile));
}

// What a tool makes of the PNG: a command with IN and OUT in it.
Bytes converted(const Bytes& png, const std::string& command, const std::string& extension)
{
    oracle::TempFolder folder;
    writeBytes(folder / "in.png", png);
    const std::string out = folder.file("out." + extension);
    std::string line = command;
    line.replace(line.find("IN"), 2, shellQuoted(folder / "in.png"));
    line.replace(line.find("OUT"), 3, shellQuoted(out));
    commandOutput(line);
    return readBytes(out);
}

// Saturated colours near black, where a round trip through another
// program's sRGB profile moves levels by one: red 0 to 63 across, green 0
// to 255 down, four levels of blue.
Bytes darkSaturatedColours()
{
    const std::string png = madepng::withRows(256, 256, madepng::rgb, [](uint32_t y, uint8_t* samples) {
        for (uint32_t x = 0; x < 256; ++x, samples += 3) {
            samples[0] = uint8_t(x & 63);
            samples[1] = uint8_t(y);
            samples[2] = uint8_t((x >> 6) * 8);
        }
    });
    return Bytes(png.begin(), png.end());
}

// cwebp keeps the PNG's profile in an ICCP chunk.
Bytes webpWithProfile(const Bytes& png, const Bytes& profile)
{
    return converted(pngWithProfile(png, profile), "cwebp -quiet -lossless -metadata icc IN -o OUT", "webp");
}

struct Tagged {
    std::string what;
    std::string extension;
    Bytes plain;   // the file without any statement of its colours
    Bytes tagged;  // the same pixels, stated to be in the profile's colours
    bool openAlike;
};

void PrintTo(const Tagged& t, std::ostream* out)
{
    *out << t.what;
}

std::vector<Tagged> taggedFiles()
{
    const Bytes png = darkSaturatedColours();
    const Bytes photo = converted(png, "convert IN -quality 95 OUT", "jpg");
    const Bytes srgb = readBytes(iccFolder + "sRGB.icc");
    const Bytes ghostscriptSrgb = readBytes(iccFolder + "ghostscript/srgb.icc");
    // sRGB's primaries with a curve that goes on past 1: another space.
    const Bytes extendedSrgb = readBytes(iccFolder + "ghostscript/esrgb.icc");
    return {
        {"JPEG with icc-profiles-free's sRGB", "jpg", photo, jpegWithProfile(photo, srgb), true},
        {"JPEG with Ghostscript's sRGB", "jpg", photo, jpegWithProfile(photo, ghostscriptSrgb), true},
        {"JPEG with e-sRGB", "jpg", photo, jpegWithProfile(photo, extendedSrgb), false},
        {"PNG with an sRGB profile", "png", png, pngWithProfile(png, srgb), true},
        {"PNG with an sRGB chunk", "png", png, pngWithChunk(png, "sRGB", std::string(1, '\0')), true},
        {"WebP with an sRGB profile", "webp", converted(png, "cwebp -quiet -lossless IN -o OUT", "webp"), webpWithProfile(png, srgb), true},
    };
}

class StatedSrgb : public ::testing::TestWithParam<Tagged> {};

TEST_P(StatedSrgb, OpensExactlyAsTheFileWithoutTheStatement)
{
    const Tagged& t = GetParam();
    testsupport::TemporaryFolder folder;
    writeBytes(folder / ("plain." + t.extension), t.plain);
    writeBytes(folder / ("tagged." + t.extension), t.tagged);
    const auto plain = coloursOf(picture::openPictureFile(folder.file("plain." + t.extension)));
    const auto tagged = coloursOf(picture::openPictureFile(folder.file("tagged." + t.extension)));
    const ::testing::AssertionResult alike = sameColours(plain, tagged);
    EXPECT_EQ(bool(alike), t.openAlike) << alike.message();
}

INSTANTIATE_TEST_SUITE_P(Files, StatedSrgb, ::testing::ValuesIn(taggedFiles()));

// Colours of every kind: every third level of each channel.
picture::Bitmap colourCube()
{
    picture::Bitmap cube(86 * 86, 86, 24);
    for (int32_t y = 0; y < cube.height(); ++y)
        for (int32_t x = 0; x < cube.width(); ++x) {
            uint8_t* p = cube.row(y) + size_t(x) * 3;
            p[0] = uint8_t(3 * (x % 86));
            p[1] = uint8_t(3 * (x / 86));
            p[2] = uint8_t(3 * y);
        }
    return cube;
}

// Little CMS in double precision, relative colorimetric with black-point
// compensation: the conversion the reader makes, without 8-bit tables.
picture::Bitmap convertedInDoubles(picture::Bitmap picture, const Bytes& icc)
{
    cmsHPROFILE from = cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(from, TYPE_BGR_DBL, srgb, TYPE_BGR_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                                 cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOOPTIMIZE);
    for (int32_t y = 0; y < picture.height(); ++y) {
        std::vector<double> row(size_t(picture.width()) * 3);
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = picture.row(y)[i] / 255.0;
        cmsDoTransform(transform, row.data(), row.data(), cmsUInt32Number(picture.width()));
        for (size_t i = 0; i < row.size(); ++i)
            picture.row(y)[i] = uint8_t(std::lround(std::clamp(row[i], 0.0, 1.0) * 255));
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(from);
    return picture;
}

TEST(MatrixProfiles, ConvertAsLittleCmsDoesInDoublePrecision)
{
    for (const char* name : {"compatibleWithAdobeRGB1998.icc", "ghostscript/rommrgb.icc", "ghostscript/scrgb.icc",
                             "ghostscript/esrgb.icc"}) {
        SCOPED_TRACE(name);
        const Bytes icc = readBytes(iccFolder + name);
        picture::Bitmap converted = colourCube();
        picture::convertProfileToSrgb(converted, icc);
        EXPECT_TRUE(sameColours(coloursOf(convertedInDoubles(colourCube(), icc)), coloursOf(converted), {.tolerance = 1}));
    }
}

}  // namespace
