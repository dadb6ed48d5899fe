// Resampling a 48-megapixel photo (8000 x 6000, tiled from a test photograph)
// to 3840 x 2160 and to 1920 x 1080 with the core's Lanczos-3 resampler,
// against `vips resize` and ImageMagick's `convert -filter Lanczos -resize`
// on the same picture in the same run. Prints medians, ratios and the peak
// memory of each; it passes or fails nothing.
//
// What each figure includes:
//   ours    the resampling alone, in this process, on the picture already in
//           memory: the output picture's allocation and every pixel of it.
//   vips    `vips resize big.ppm out.v H --vscale V`: the whole run (start,
//           reading the PPM, resampling on all cores, writing the raw
//           output), and the same minus the median of `vips avg big.ppm`
//           (start and reading every pixel, with a trivial sum); and
//           `vips resize big.v out.v ...` on libvips's own uncompressed
//           format, which it maps rather than reads: the whole run with no
//           decoding at all.
//   convert `convert big.ppm -filter Lanczos -resize WxH! null:`: the whole
//           run (the output is thrown away), and the same minus the median
//           of `convert big.ppm null:` (start and reading).
// Each is timed by the clock and by the processor time (user and system) of
// all its threads: on a shared machine the clock also counts the time others
// held the cores. The runs take turns, so that all see the same load.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/PictureFiles.h"
#include "picture/PixelBuffer.h"
#include "picture/Resample.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int32_t sourceWidth = 8000, sourceHeight = 6000;
constexpr double mib = 1024.0 * 1024.0;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The photograph repeated across and down until it fills the frame.
picture::Bitmap tiled(const picture::Bitmap& photo, int32_t width, int32_t height)
{
    picture::Bitmap result(width, height, 24, picture::uninitialised);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = photo.row(y % photo.height());
        uint8_t* to = result.row(y);
        for (int32_t x = 0; x < width; x += photo.width()) {
            const int32_t run = std::min(photo.width(), width - x);
            std::memcpy(to + size_t(x) * 3, from, size_t(run) * 3);
        }
    }
    return result;
}

void writePpm(const picture::Bitmap& picture, const fs::path& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width() << " " << picture.height() << "\n255\n";
    std::vector<char> rgb(size_t(picture.width()) * 3);
    for (int32_t y = 0; y < picture.height(); ++y) {
        const uint8_t* bgr = picture.row(y);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = char(bgr[i + 2]);
            rgb[i + 1] = char(bgr[i + 1]);
            rgb[i + 2] = char(bgr[i]);
        }
        out.write(rgb.data(), std::streamsize(rgb.size()));
    }
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

struct Run {
    double milliseconds = 0;  // wall-clock time
    double cpuMilliseconds = 0;  // processor time, user and system, of every thread
    double peakMib = 0;  // a child's largest resident set
};

double cpuMilliseconds(const rusage& usage)
{
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// One run of a tool, its output thrown away.
Run runTool(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run run{millisecondsSince(start), cpuMilliseconds(usage), double(usage.ru_maxrss) * 1024 / mib};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return run;
}

// Resampling in this process, timed by the clock and by the processor time
// of all its threads.
Run runOurs(const picture::Bitmap& source, picture::FramePreset size)
{
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const Clock::time_point start = Clock::now();
    const picture::Bitmap result = picture::resampled(source, {0, 0, source.width(), source.height()}, size);
    const double wall = millisecondsSince(start);
    getrusage(RUSAGE_SELF, &after);
    if (result.width() != size.width || result.height() != size.height) {
        std::fprintf(stderr, "the resampler made %d x %d\n", result.width(), result.height());
        std::exit(1);
    }
    return {wall, cpuMilliseconds(after) - cpuMilliseconds(before), 0};
}

// A line of /proc/self/status in kibibytes, such as "VmRSS:".
double statusMib(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + std::strlen(key)) / 1024;
    return 0;
}

// Forgets the process's peak resident set, so that VmHWM shows the peak from now on.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The medians of several runs of one contender.
struct Medians {
    double wall = 0;
    double cpu = 0;
    double peakMib = 0;
};

Medians mediansOf(const std::vector<Run>& runs)
{
    std::vector<double> wall, cpu, peak;
    for (const Run& r : runs) {
        wall.push_back(r.milliseconds);
        cpu.push_back(r.cpuMilliseconds);
        peak.push_back(r.peakMib);
    }
    return {median(wall), median(cpu), median(peak)};
}

void printLine(const char* name, const Medians& figures, const Medians& ours, const char* goal = "")
{
    std::printf("  %-36s %8.1f %8.1f   %5.2f x %5.2f x %s\n", name, figures.wall, figures.cpu,
                ours.wall / figures.wall, ours.cpu / figures.cpu, goal);
}

Medians minus(const Medians& whole, const Medians& part)
{
    return {whole.wall - part.wall, whole.cpu - part.cpu, 0};
}

void compare(const picture::Bitmap& source, const fs::path& folder, picture::FramePreset size, int runs)
{
    const std::string scale = std::to_string(double(size.width) / sourceWidth);
    const std::string vscale = std::to_string(double(size.height) / sourceHeight);
    const std::string geometry = std::to_string(size.width) + "x" + std::to_string(size.height) + "!";
    const std::string ppm = folder / "big.ppm", out = folder / "out.v";
    const std::vector<std::vector<std::string>> tools{
        {"vips", "resize", ppm, out, scale, "--vscale", vscale},
        {"vips", "avg", ppm},
        {"vips", "resize", folder / "big.v", out, scale, "--vscale", vscale},
        {"convert", ppm, "-filter", "Lanczos", "-resize", geometry, "null:"},
        {"convert", ppm, "null:"},
    };

    // The first resampling, with nothing kept from before, shows the memory it takes.
    picture::PixelBuffer::releaseKeptMappings();
    const double before = statusMib("VmRSS:");
    resetPeakMemory();
    runOurs(source, size);
    const double extraMib = statusMib("VmHWM:") - before;

    std::vector<Run> ours;
    std::vector<std::vector<Run>> theirs(tools.size());
    for (int run = 0; run < runs; ++run) {
        ours.push_back(runOurs(source, size));
        for (size_t tool = 0; tool < tools.size(); ++tool)
            theirs[tool].push_back(runTool(tools[tool]));
    }
    const Medians o = mediansOf(ours), vips = mediansOf(theirs[0]), vipsRead = mediansOf(theirs[1]),
                  vipsMapped = mediansOf(theirs[2]), convert = mediansOf(theirs[3]),
                  convertRead = mediansOf(theirs[4]);

    std::printf("\n8000 x 6000 to %d x %d, medians of %d runs:  wall ms   cpu ms   ours/it: wall, cpu\n",
                size.width, size.height, runs);
    std::printf("  %-36s %8.1f %8.1f\n", "ours, resampling in process", o.wall, o.cpu);
    printLine("vips resize, whole run", vips, o);
    printLine("vips resize minus vips avg (reading)", minus(vips, vipsRead), o, "(goal: at most 1.0 x)");
    printLine("vips resize on its own mapped format", vipsMapped, o);
    printLine("convert -resize, whole run", convert, o);
    printLine("convert minus convert null: (reading)", minus(convert, convertRead), o);
    const double outputMib = double(size.width) * size.height * 3 / mib;
    const double sourceMib = double(sourceWidth) * sourceHeight * 3 / mib;
    std::printf("  memory: ours took %.1f MiB beyond the source held (output %.1f MiB, so %.1f MiB of working "
                "memory; goal: at most 16)\n",
                extraMib, outputMib, extraMib - outputMib);
    std::printf("          source + output + 16 MiB = %.1f MiB; peak resident set of vips %.1f MiB, convert %.1f "
                "MiB (whole processes)\n",
                sourceMib + outputMib + 16, vips.peakMib, convert.peakMib);
}

}  // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char pattern[] = "/tmp/resize_bench.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    const picture::Bitmap source =
        tiled(picture::openPictureFile(PICTRIM_BENCH_PHOTO), sourceWidth, sourceHeight);
    writePpm(source, folder / "big.ppm");
    runTool({"vips", "copy", folder / "big.ppm", folder / "big.v"});
    std::printf("kleiber.jpg tiled to 8000 x 6000, %d runs; %u cores, which both the resampler and vips use\n",
                runs, std::thread::hardware_concurrency());
    for (picture::FramePreset size : {picture::FramePreset{3840, 2160}, picture::FramePreset{1920, 1080}})
        compare(source, folder, size, runs);
    fs::remove_all(folder);
    return 0;
}
