// Opens a 20-megapixel PNG, HEIC, AVIF and JPEG XL file through the core's
// reader (what File > Open and pictrim-cut call) and prints the times
// against ImageMagick's `convert FILE ppm:/dev/null` reading the same PNG
// and HEIC files, avifdec (to YUV, all cores) the AVIF and djxl (to pixels
// in memory, all cores) the JPEG XL file, measured in this run, runs
// interleaved, median of each. The files are made from photos/kleiber.jpg
// at the start (the encodes take a while).
// Then the cost of a colour profile: a 24-megapixel photo (kleiber.jpg made
// 6000 x 4000) decoded without a profile and, the same pixels, with Adobe
// RGB's embedded, whose rows the decoder converts to sRGB as they come: the
// time the profile adds to the open, against the decode, by the clock and by
// processor time; and beside it the conversion alone of the decoded
// pixels, on every core.
//
//   formats_bench [runs] [profile]   (default: 5 runs; "profile": that part alone)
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

// Each piece of work timed once a run, the pieces one after the other, so
// that what else the machine does falls on each alike.
std::vector<Times> interleavedTimes(int runs, const std::vector<std::function<void()>>& works)
{
    std::vector<std::vector<double>> wall(works.size()), cpu(works.size());
    for (int run = 0; run < runs; ++run)
        for (size_t i = 0; i < works.size(); ++i) {
            const double cpuBefore = processorMilliseconds();
            const auto start = Clock::now();
            works[i]();
            wall[i].push_back(millisecondsSince(start));
            cpu[i].push_back(processorMilliseconds() - cpuBefore);
        }
    std::vector<Times> times;
    for (size_t i = 0; i < works.size(); ++i)
        times.push_back({median(wall[i]), median(cpu[i])});
    return times;
}

Times medianTimes(int runs, const std::function<void()>& work)
{
    return interleavedTimes(runs, {work})[0];
}

// The time a profile adds to the decode of a photo, and the conversion on
// its own, both in this process. The clock also counts the time others take
// on a shared machine; processor time stands beside it.
void benchProfile(const fs::path& folder, const std::string& source, int runs)
{
    const fs::path plain = folder / "photo24.jpg";
    const fs::path tagged = folder / "photo24-adobe-rgb.jpg";
    const std::string profile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
    const fs::path pixels = folder / "photo24.ppm";
    runToolMilliseconds({"convert", source, "-resize", "6000x4000!", pixels.string()});
    // The same coded pixels, one file with the profile, one without.
    runToolMilliseconds({"cjpeg", "-quality", "90", "-outfile", plain.string(), pixels.string()});
    runToolMilliseconds(
        {"cjpeg", "-quality", "90", "-icc", profile, "-outfile", tagged.string(), pixels.string()});
    const std::vector<uint8_t> icc = fileBytes(profile);
    picture::Bitmap photo = picture::loadJpegFile(plain.string());
    picture::Bitmap converted = picture::loadJpegFile(tagged.string());
    const std::vector<Times> both = interleavedTimes(
        runs, {[&] { photo = picture::loadJpegFile(plain.string()); },
               [&] { converted = picture::loadJpegFile(tagged.string()); }});
    const Times decode = both[0], decodeTagged = both[1];
    const Times convert = medianTimes(runs, [&] { picture::convertProfileToSrgb(photo, icc); });
    const Times added{decodeTagged.wall - decode.wall, decodeTagged.cpu - decode.cpu};
    std::printf("%d x %d JPEG (quality 90), Adobe RGB to sRGB, medians of %d runs, in process:  wall ms   cpu ms\n",
                photo.width(), photo.height(), runs);
    std::printf("  decode without a profile (loadJpegFile)                        %8.1f %8.1f\n", decode.wall,
                decode.cpu);
    std::printf("  decode of the same pixels with Adobe RGB's profile             %8.1f %8.1f\n", decodeTagged.wall,
                decodeTagged.cpu);
    std::printf("  added by the profile                                           %8.1f %8.1f   ratio to the decode: "
                "%.2f x wall, %.2f x cpu (goal: at most 0.3 x)\n",
                added.wall, added.cpu, added.wall / decode.wall, added.cpu / decode.cpu);
    std::printf("  the conversion alone, decoded pixels on every core             %8.1f %8.1f   ratio to the decode: "
                "%.2f x wall, %.2f x cpu\n",
                convert.wall, convert.cpu, convert.wall / decode.wall, convert.cpu / decode.cpu);
}

}  // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool profileAlone = argc > 2 && std::string(argv[2]) == "profile";
    const std::string source = PICTRIM_BENCH_PHOTO;
    fs::path folder = scratchFolder();
    if (profileAlone) {
        benchProfile(folder, source, runs);
        fs::remove_all(folder);
        return 0;
    }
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
