// A full repaint of a 1600 x 1200 picture view, offscreen, for each pixel
// layout a picture can have, at 100 % (a 1600 x 1200 picture) and at 25 %
// (6400 x 4800): the view samples every view pixel from the picture itself.
// Prints medians and each layout's ratio to the 24-bit repaint at the same
// scale, measured in the same run; never passes or fails.
//
// Goal: every ratio at most 1.5.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "windows/PictureView.h"
#include "picture/Bitmap.h"

namespace {

constexpr int runs = 15;
constexpr int viewWidth = 1600;
constexpr int viewHeight = 1200;

// Bytes that change from pixel to pixel and row to row, and a colour table
// as long as the depth allows.
picture::Bitmap filledPicture(int32_t width, int32_t height, uint16_t bits)
{
    picture::Bitmap bitmap(width, height, bits);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = bitmap.row(y);
        for (size_t i = 0; i < bitmap.stride(); ++i)
            row[i] = uint8_t(i * 7 + size_t(y) * 13);
    }
    if (bits <= 8)
        for (int i = 0; i < 1 << bits; ++i)
            bitmap.palette.push_back({uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 5), 0});
    return bitmap;
}

double median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

double repaintMilliseconds(PictureView& view, QImage& target, std::vector<double>& times)
{
    const auto start = std::chrono::steady_clock::now();
    view.render(&target);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return times.back();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PictureView reference, view;
    for (PictureView* v : {&reference, &view})
        v->setFixedSize(viewWidth, viewHeight);
    QImage target(viewWidth, viewHeight, QImage::Format_RGB32);

    std::printf("full repaint of a %d x %d view; median of %d runs, each alternating with the 24-bit repaint;\n"
                "ratio to the 24-bit repaint (goal <= 1.5)\n",
                viewWidth, viewHeight, runs);
    for (int scale : {100, 25}) {
        const int32_t width = viewWidth * 100 / scale, height = viewHeight * 100 / scale;
        const picture::Bitmap full = filledPicture(width, height, 24);
        reference.showBitmap(&full);
        for (uint16_t bits : {1, 4, 8, 16, 32}) {
            const picture::Bitmap bitmap = filledPicture(width, height, bits);
            view.showBitmap(&bitmap);
            std::vector<double> referenceTimes, times;
            for (int run = 0; run < runs; ++run) {
                repaintMilliseconds(reference, target, referenceTimes);
                repaintMilliseconds(view, target, times);
            }
            view.showBitmap(nullptr);
            const double took = median(times), referenceTook = median(referenceTimes);
            std::printf("at %3d %% (%d x %d), %2u bits: %7.2f ms   24 bits: %7.2f ms   ratio %.2f\n", scale, width,
                        height, unsigned(bits), took, referenceTook, took / referenceTook);
        }
        reference.showBitmap(nullptr);
    }
    return 0;
}
