// Reads and writes a 20-megapixel 24-bit BMP held in memory and prints the
// times against copying the same bytes into fresh page-aligned memory,
// measured in the same run (median of several runs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "picture/BmpReader.h"
#include "picture/BmpWriter.h"
#include "picture/PixelBuffer.h"

namespace {

double medianMilliseconds(const std::function<void()>& work, int runs = 7)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

picture::Bitmap photoSizedPicture()
{
    picture::Bitmap picture(6028, 3391, 24);
    for (size_t i = 0; i < picture.pixelBytes(); ++i)
        picture.storedRows()[i] = uint8_t(i * 2654435761u >> 24);
    return picture;
}

}  // namespace

int main()
{
    picture::Bitmap picture = photoSizedPicture();
    std::vector<uint8_t> file = picture::encodeBmp(picture);

    double copy = medianMilliseconds([&] {
        picture::PixelBuffer target(file.size());
        std::memcpy(target.data(), file.data(), file.size());
    });
    double read = medianMilliseconds([&] { picture::readBmp(file); });
    double write = medianMilliseconds([&] { picture::encodeBmp(picture); });

    std::printf("6028x3391 24-bit BMP, %zu bytes\n", file.size());
    std::printf("copy of the file into fresh memory %8.1f ms\n", copy);
    std::printf("readBmp                            %8.1f ms  %.2fx the copy\n", read, read / copy);
    std::printf("encodeBmp                          %8.1f ms  %.2fx the copy\n", write, write / copy);
}
