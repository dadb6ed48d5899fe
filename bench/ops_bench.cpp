// Frame steps and framed copies on large pictures, against references
// measured in the same run. Prints medians and ratios; never passes or fails.
//
// Goals: one move step (erase, move, draw) costs the same on a 64-megapixel
// picture as on a 1-megapixel one (ratio at most 1.2), and the framed copy of
// 1280 x 1024 out of the 64-megapixel picture is within 2x of a memcpy of the
// same bytes into memory already in use. The copy makes a new picture each
// time; the last line shows what it costs when no released mapping is kept
// for it and the kernel must clear fresh pages.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/FrameDrawing.h"
#include "picture/FrameGeometry.h"
#include "picture/FramedCopy.h"
#include "picture/PixelBuffer.h"

using picture::Bitmap;
using picture::FrameState;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int runs = 15;

// The median time of one call of each work, in microseconds. Each run times
// `repeats` calls of every work in turn, so that all of them see the same
// load on a shared machine.
std::vector<double> medianMicroseconds(int repeats, const std::vector<std::function<void()>>& works)
{
    std::vector<std::vector<double>> times(works.size());
    for (int run = 0; run < runs; ++run)
        for (size_t w = 0; w < works.size(); ++w) {
            auto start = Clock::now();
            for (int i = 0; i < repeats; ++i)
                works[w]();
            std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
            times[w].push_back(elapsed.count() / repeats);
        }
    std::vector<double> medians;
    for (auto& t : times) {
        std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
        medians.push_back(t[runs / 2]);
    }
    return medians;
}

Bitmap filledPicture(int32_t width, int32_t height)
{
    Bitmap picture(width, height, 24);
    for (int32_t y = 0; y < height; ++y)
        std::memset(picture.row(y), y & 0xFF, picture.stride());
    return picture;
}

// One move step as the document window runs it: the pointer moves by one
// display pixel (alternately right and left, so the frame stays in place over
// many steps), the frame is erased, moved and drawn.
class MoveSteps {
public:
    explicit MoveSteps(Bitmap& picture) : picture_(picture)
    {
        picture::SetPresetArea(frame_, picture_, 800, 600);
        picture::frameMouseDown(frame_, picture::MouseButton::Left, x_, 1000);
    }
    void operator()()
    {
        x_ = x_ == 1000 ? 1001 : 1000;
        if (auto r = picture::frameMouseMove(frame_, 100, x_, 1000, picture::sizeOf(picture_)))
            picture::MoveFrame(frame_, picture_, *r);
    }

private:
    Bitmap& picture_;
    FrameState frame_;
    int32_t x_ = 1000;
};

}  // namespace

int main()
{
    Bitmap small = filledPicture(1024, 1024);
    Bitmap large = filledPicture(8192, 8192);
    std::printf("pictures: 1024 x 1024 (1 MP) and 8192 x 8192 (64 MP), 24 bits; %d runs each, medians\n", runs);

    auto steps = medianMicroseconds(2000, {MoveSteps(small), MoveSteps(large)});
    std::printf("move step, 800 x 600 frame:  1 MP %.2f us   64 MP %.2f us   ratio 64 MP / 1 MP %.2f (goal <= 1.2)\n",
                steps[0], steps[1], steps[1] / steps[0]);

    const picture::FrameRect frame{3456, 3584, 3456 + 1279, 3584 + 1023};
    const size_t rowBytes = size_t(1280) * 3;
    const size_t regionBytes = rowBytes * 1024;
    auto copyRegionRows = [&](uint8_t* target) {
        for (int32_t y = 0; y < 1024; ++y)
            std::memcpy(target + y * rowBytes, large.row(frame.Top + y) + size_t(frame.Left) * 3, rowBytes);
        asm volatile("" : : "r"(target) : "memory");
    };
    std::vector<uint8_t> reused(regionBytes, 1);
    auto framedCopy = [&] {
        Bitmap region = picture::framedCopy(large, frame);
        asm volatile("" : : "r"(region.storedRows()) : "memory");
    };
    auto copies = medianMicroseconds(20, {
        framedCopy,
        [&] { copyRegionRows(reused.data()); },
        [&] {
            picture::PixelBuffer::releaseKeptMappings();
            framedCopy();
        },
    });
    double copy = copies[0], plainReused = copies[1], freshCopy = copies[2];
    std::printf("framed copy 1280 x 1024 (%zu bytes) out of 64 MP: %.1f us\n", regionBytes, copy);
    std::printf("  memcpy of the same bytes into a buffer in use:       %.1f us   ratio %.2f (goal <= 2)\n",
                plainReused, copy / plainReused);
    std::printf("  the framed copy into fresh pages (no mapping kept):  %.1f us   ratio to memcpy %.2f\n", freshCopy,
                freshCopy / plainReused);
    return 0;
}
