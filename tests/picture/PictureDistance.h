#pragma once
// How far a resampled picture lies from a reference made by another program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "jpeg_oracle.h"

namespace testsupport {

// Peak signal-to-noise ratio of two 8-bit pictures of the same size, in dB;
// infinite when they are the same.
inline double psnr(const oracle::Pnm& expected, const oracle::Pnm& actual)
{
    EXPECT_EQ(expected.width, actual.width);
    EXPECT_EQ(expected.height, actual.height);
    EXPECT_EQ(expected.pixels.size(), actual.pixels.size());
    const size_t n = std::min(expected.pixels.size(), actual.pixels.size());
    double squares = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = double(expected.pixels[i]) - actual.pixels[i];
        squares += d * d;
    }
    const double mse = squares / double(n);
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace testsupport
