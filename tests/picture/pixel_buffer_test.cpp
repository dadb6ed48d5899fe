#include <gtest/gtest.h>

#include <cstdint>

#include "picture/PixelBuffer.h"

namespace {

// Transparent huge pages only back whole 2 MiB-aligned stretches: a large
// buffer that is not aligned, or ends inside a huge page, pays a page fault
// per 4 KiB on first touch.
TEST(PixelBuffer, LargeBuffersStartOnAHugePageBoundaryAndAreZero)
{
    const size_t bytes = size_t(1280) * 3 * 1024;  // not a multiple of 2 MiB
    picture::PixelBuffer buffer(bytes);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % (2u << 20), 0u);
    EXPECT_EQ(buffer.size(), bytes);
    size_t nonZero = 0;
    for (size_t i = 0; i < bytes; i += 4093)
        nonZero += buffer.data()[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    buffer.data()[bytes - 1] = 7;
    picture::PixelBuffer moved(std::move(buffer));
    EXPECT_EQ(moved.data()[bytes - 1], 7);
}

}  // namespace
