// Opens a 20-megapixel PNG and HEIC file through the core's reader (what
// File > Open and pictrim-cut call) and prints the times against
// ImageMagick's `convert FILE ppm:/dev/null` reading the same file, measured
// in this run, runs interleaved, median of each. The files are made from
// kleiber.jpg at the start (the HEIC encode takes a while).
//
//   formats_bench [runs]      (default: 5 runs)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RunTool.h"
#include "picture/PictureFiles.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double timeOpen(const fs::path& path)
{
    auto start = Clock::now();
    picture::Bitmap picture = picture::openPictureFile(path.string());
    const double elapsed = millisecondsSince(start);
    if (picture.empty()) {
        std::fprintf(stderr, "formats_bench: %s did not open\n", path.c_str());
        std::exit(1);
    }
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

fs::path scratchFolder()
{
    fs::path base = access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path folder = base / ("pictrim-formats-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

void benchOne(const fs::path& file, int runs)
{
    timeOpen(file);  // warm the file cache and the code
    runToolMilliseconds({"convert", file.string(), "ppm:/dev/null"});
    std::vector<double> ours, magick;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(timeOpen(file));
        magick.push_back(runToolMilliseconds({"convert", file.string(), "ppm:/dev/null"}));
    }
    std::printf("  %-5s openPictureFile %8.1f ms   convert FILE ppm:/dev/null %8.1f ms   ratio %.2f x (goal: at most 1.0 x)\n",
                file.extension().c_str() + 1, median(ours), median(magick), median(ours) / median(magick));
}

}  // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string source = PICTRIM_BENCH_PHOTO;
    fs::path folder = scratchFolder();
    const fs::path png = folder / "kleiber.png";
    const fs::path heic = folder / "kleiber.heic";
    runToolMilliseconds({"convert", source, png.string()});
    runToolMilliseconds({"heif-enc", "-q", "80", source, "-o", heic.string()});
    std::printf("kleiber.jpg 6028 x 3391 as PNG (ImageMagick) and HEIC (heif-enc -q 80), %d interleaved runs, medians:\n",
                runs);
    benchOne(png, runs);
    benchOne(heic, runs);
    fs::remove_all(folder);
    return 0;
}
