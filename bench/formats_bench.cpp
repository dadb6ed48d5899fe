// Opens a 20-megapixel PNG, HEIC, AVIF and JPEG XL file through the core's
// reader (what File > Open and pictrim-cut call) and prints the times
// against ImageMagick's `convert FILE ppm:/dev/null` reading the same PNG
// and HEIC files, avifdec (to YUV, all cores) the AVIF and djxl (to pixels
// in memory, all cores) the JPEG XL file, measured in this run, runs
// interleaved, median of each. The files are made from photos/kleiber.jpg
// at the start (the encodes take a while).
// Then the cost of a colour profile: a 24-megapixel photo (kleiber.jpg made
// 6000 x 4000) decoded, and its pixels converted from Adobe RGB to sRGB as a
// file with that profile is on opening, in process, against the decode, by
// the clock and by processor time.
//
//   formats_bench [runs]      (default: 5 runs)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RunTool.h"
#include "picture/ColourProfile.h"
#include "picture/JpegDecoder.h"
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

// The reader against a tool reading the same file, runs interleaved.
void benchOne(const fs::path& file, const std::vector<std::string>& tool, const char* toolName, int runs)
{
    timeOpen(file);  // warm the file cache and the code
    runToolMilliseconds(tool);
    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(timeOpen(file));
        theirs.push_back(runToolMilliseconds(tool));
    }
    std::printf("  %-5s openPictureFile %8.1f ms   %-34s %8.1f ms   ratio %.2f x (goal: at most 1.0 x)\n",
                file.extension().c_str() + 1, median(ours), toolName, median(theirs), median(ours) / median(theirs));
}

void benchMagick(const fs::path& file, int runs)
{
    benchOne(file, {"convert", file.string(), "ppm:/dev/null"}, "convert FILE ppm:/dev/null", runs);
}

std::vector<uint8_t> fileBytes(const fs::path& path)
{
    std::vector<uint8_t> bytes(fs::file_size(path));
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) {
        std::fprintf(stderr, "formats_bench: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(in);
    return bytes;
}

double processorMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Times {
    double wall;
    double cpu;  // processor time, user and system, of every thread
};

Times medianTimes(int runs, const std::function<void()>& work)
{
    std::vector<double> wall, cpu;
    for (int run = 0; run < runs; ++run) {
        const double cpuBefore = processorMilliseconds();
        const auto start = Clock::now();
        work();
        wall.push_back(millisecondsSince(start));
        cpu.push_back(processorMilliseconds() - cpuBefore);
    }
    return {median(wall), median(cpu)};
}

// The conversion of a decoded photo's pixels through a profile, against the
// decode of the photo, both in this process. The clock also counts the time
// others take on a shared machine; processor time stands beside it.
void benchProfile(const fs::path& folder, const std::string& source, int runs)
{
    const fs::path jpeg = folder / "photo24.jpg";
    const std::string profile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
    runToolMilliseconds({"convert", source, "-resize", "6000x4000!", "-quality", "90", jpeg.string()});
    const std::vector<uint8_t> icc = fileBytes(profile);
    picture::Bitmap photo = picture::loadJpegFile(jpeg.string());
    const Times decode = medianTimes(runs, [&] { photo = picture::loadJpegFile(jpeg.string()); });
    const Times convert = medianTimes(runs, [&] { picture::convertProfileToSrgb(photo, icc); });
    std::printf("%d x %d JPEG (quality 90), Adobe RGB to sRGB, medians of %d runs, in process:  wall ms   cpu ms\n",
                photo.width(), photo.height(), runs);
    std::printf("  decode (loadJpegFile)                                          %8.1f %8.1f\n", decode.wall,
                decode.cpu);
    std::printf("  profile conversion (convertProfileToSrgb)                      %8.1f %8.1f   ratio to the decode: "
                "%.2f x wall, %.2f x cpu (goal: at most 0.3 x)\n",
                convert.wall, convert.cpu, convert.wall / decode.wall, convert.cpu / decode.cpu);
}

}  // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string source = PICTRIM_BENCH_PHOTO;
    fs::path folder = scratchFolder();
    const fs::path png = folder / "kleiber.png";
    const fs::path heic = folder / "kleiber.heic";
    const fs::path avif = folder / "kleiber.avif";
    const fs::path jxl = folder / "kleiber.jxl";
    runToolMilliseconds({"convert", source, png.string()});
    runToolMilliseconds({"heif-enc", "-q", "80", source, "-o", heic.string()});
    runToolMilliseconds({"avifenc", "-s", "8", "-j", "all", png.string(), avif.string()});
    runToolMilliseconds({"cjxl", "-d", "1", "--quiet", png.string(), jxl.string()});
    std::printf("kleiber.jpg 6028 x 3391 as PNG (ImageMagick), HEIC (heif-enc -q 80), AVIF (avifenc -s 8) and\n"
                "JPEG XL (cjxl -d 1), %d interleaved runs, medians:\n",
                runs);
    benchMagick(png, runs);
    benchMagick(heic, runs);
    benchOne(avif, {"avifdec", "-j", "all", avif.string(), (folder / "decoded.y4m").string()},
             "avifdec -j all FILE OUT.y4m", runs);
    benchOne(jxl, {"djxl", jxl.string()}, "djxl FILE (to memory)", runs);
    benchProfile(folder, source, runs);
    fs::remove_all(folder);
    return 0;
}
