#pragma once
// Work on a picture's rows split into bands, a thread for each band, so that
// a large photo keeps every core busy.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

namespace picture {

// Bands for the cores there are (at most 16), each of at least 64 rows, so
// that every thread started has work worth starting it for.
inline int32_t bandsFor(int32_t rows)
{
    const int32_t cores = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    return std::clamp(rows / 64, 1, cores);
}

// Calls work(band, begin, end) for the rows [begin, end) of each band of
// rows [0, rows): band 0 on this thread, the others on threads of their own.
// When no further thread can be had, this thread works the remaining bands
// itself. Returns when every band is done.
template <typename Work>
void inRowBands(int32_t rows, int32_t bands, Work work)
{
    auto start = [&](int32_t band) { return int32_t(int64_t(rows) * band / bands); };
    std::vector<std::jthread> helpers;
    int32_t ownFrom = bands;
    for (int32_t band = 1; band < bands; ++band) {
        try {
            helpers.emplace_back([&work, &start, band] { work(band, start(band), start(band + 1)); });
        } catch (const std::exception&) {
            ownFrom = band;
            break;
        }
    }
    work(0, 0, start(1));
    for (int32_t band = ownFrom; band < bands; ++band)
        work(band, start(band), start(band + 1));
}

}  // namespace picture
