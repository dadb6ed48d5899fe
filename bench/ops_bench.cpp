// Frame steps and framed copies on large pictures, against references
// measured in the same run. Prints medians and ratios; never passes or fails.
//
// Goals: one move step (erase, move, draw) costs the same on a 64-megapixel
// picture as on a 1-megapixel one (ratio at most 1.2), and the framed copy of
// 1280 x 1024 out of the 64-megapixel picture is within 2x of a memcpy of the
// same bytes.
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

constexpr int runs = 9;

// Median over the runs of the time of one call of work, in microseconds; each
// run times `repeats` calls.
double medianMicroseconds(int repeats, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        for (int i = 0; i < repeats; ++i)
            work();
        std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
        times.push_back(elapsed.count() / repeats);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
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
double moveStepMicroseconds(Bitmap& picture)
{
    FrameState frame;
    frame.Zoom = 100;
    picture::SetPresetArea(frame, picture, 800, 600);
    picture::frameMouseDown(frame, picture::MouseButton::Left, 1000, 1000);
    int32_t x = 1000;
    return medianMicroseconds(2000, [&] {
        x = x == 1000 ? 1001 : 1000;
        if (auto r = picture::frameMouseMove(frame, x, 1000, picture::sizeOf(picture)))
            picture::MoveFrame(frame, picture, *r);
    });
}

}  // namespace

int main()
{
    Bitmap small = filledPicture(1024, 1024);
    Bitmap large = filledPicture(8192, 8192);
    std::printf("pictures: 1024 x 1024 (1 MP) and 8192 x 8192 (64 MP), 24 bits; %d runs each, medians\n", runs);

    double stepSmall = moveStepMicroseconds(small);
    double stepLarge = moveStepMicroseconds(large);
    std::printf("move step, 800 x 600 frame:  1 MP %.2f us   64 MP %.2f us   ratio 64 MP / 1 MP %.2f (goal <= 1.2)\n",
                stepSmall, stepLarge, stepLarge / stepSmall);

    const picture::Rect frame{3456, 3584, 3456 + 1279, 3584 + 1023};
    const size_t rowBytes = size_t(1280) * 3;
    const size_t regionBytes = rowBytes * 1024;
    auto copyRegionRows = [&](uint8_t* target) {
        for (int32_t y = 0; y < 1024; ++y)
            std::memcpy(target + y * rowBytes, large.row(frame.Top + y) + size_t(frame.Left) * 3, rowBytes);
        asm volatile("" : : "r"(target) : "memory");
    };
    double copy = medianMicroseconds(20, [&] {
        Bitmap region = picture::framedCopy(large, frame);
        asm volatile("" : : "r"(region.storedRows()) : "memory");
    });
    std::vector<uint8_t> reused(regionBytes, 1);
    double plainReused = medianMicroseconds(20, [&] { copyRegionRows(reused.data()); });
    double plainFresh = medianMicroseconds(20, [&] {
        picture::PixelBuffer fresh(regionBytes);
        copyRegionRows(fresh.data());
    });
    std::printf("framed copy 1280 x 1024 (%zu bytes) out of 64 MP: %.1f us\n", regionBytes, copy);
    std::printf("  memcpy of the same bytes into a buffer in use:       %.1f us   ratio %.2f (goal <= 2)\n",
                plainReused, copy / plainReused);
    std::printf("  memcpy of the same bytes into a new picture buffer:  %.1f us   ratio %.2f\n", plainFresh,
                copy / plainFresh);
    return 0;
}
