#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "picture/PixelBuffer.h"

namespace {

constexpr size_t MiB = size_t(1) << 20;

uintptr_t addressOf(const picture::PixelBuffer& buffer)
{
    return reinterpret_cast<uintptr_t>(buffer.data());
}

bool allZero(const picture::PixelBuffer& buffer)
{
    return std::all_of(buffer.data(), buffer.data() + buffer.size(), [](uint8_t b) { return b == 0; });
}

// Transparent huge pages only back whole 2 MiB-aligned stretches: a large
// buffer that is not aligned, or ends inside a huge page, pays a page fault
// per 4 KiB on first touch.
TEST(PixelBuffer, LargeBuffersStartOnAHugePageBoundaryAndAreZero)
{
    picture::PixelBuffer::releaseKeptMappings();
    const size_t bytes = size_t(1280) * 3 * 1024;  // not a multiple of 2 MiB
    picture::PixelBuffer buffer(bytes);
    EXPECT_EQ(addressOf(buffer) % (2 * MiB), 0u);
    EXPECT_EQ(buffer.size(), bytes);
    EXPECT_TRUE(allZero(buffer));
    buffer.data()[bytes - 1] = 7;
    picture::PixelBuffer moved(std::move(buffer));
    EXPECT_EQ(moved.data()[bytes - 1], 7);
}

// A released large buffer's memory serves the next buffer that fits it; a
// zero-filled buffer made from it is zero again, every byte, and a buffer
// far smaller does not tie up the larger memory.
TEST(PixelBuffer, ReleasedMemoryIsReusedOnlyWhenItFitsAndComesBackZero)
{
    struct Case {
        size_t released;
        size_t requested;
        bool reused;
    };
    const Case cases[] = {
        {size_t(1280) * 3 * 1024, size_t(1280) * 3 * 1024, true},
        {size_t(1280) * 3 * 1024, 2 * MiB + 1, true},
        {4 * MiB, 2 * MiB, true},
        {8 * MiB, 2 * MiB, false},
        {2 * MiB, 3 * MiB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.released << " bytes released, " << c.requested << " requested");
        picture::PixelBuffer::releaseKeptMappings();
        uintptr_t releasedAddress = 0;
        {
            picture::PixelBuffer released(c.released);
            std::memset(released.data(), 0xA5, c.released);
            releasedAddress = addressOf(released);
        }
        picture::PixelBuffer next(c.requested);
        EXPECT_EQ(addressOf(next) == releasedAddress, c.reused);
        EXPECT_EQ(addressOf(next) % (2 * MiB), 0u);
        EXPECT_EQ(next.size(), c.requested);
        EXPECT_TRUE(allZero(next));
    }
    picture::PixelBuffer::releaseKeptMappings();
}

}  // namespace
