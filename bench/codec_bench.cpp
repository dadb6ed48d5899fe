// Decodes and encodes a large photograph through the core and prints the
// times against djpeg and cjpeg on the same file and the same pixels,
// measured in this run, runs interleaved, median of each. Peak memory is the
// maximum resident set of a process doing the work once. Then opens a
// 64-megapixel BMP, timed against reading the same file with cat, its peak
// memory against the picture's size.
//
//   codec_bench [runs] [file.jpg]      (default: 5 runs of kleiber.jpg)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picture/BmpReader.h"
#include "picture/BmpWriter.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegEncoder.h"
#include "picture/PixelBuffer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Outcome {
    double milliseconds = 0;
    double peakMegabytes = 0;
};

double megabytes(const rusage& usage)
{
    return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Outcome waitFor(pid_t pid, Clock::time_point start)
{
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Outcome outcome{millisecondsSince(start), megabytes(usage)};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "codec_bench: a measured process failed (status %d)\n", status);
        std::exit(1);
    }
    return outcome;
}

// The tool's standard output goes to /dev/null.
Outcome runTool(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t toNull;
    posix_spawn_file_actions_init(&toNull);
    posix_spawn_file_actions_addopen(&toNull, 1, "/dev/null", O_WRONLY, 0);
    auto start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &toNull, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&toNull);
    if (spawned != 0) {
        std::fprintf(stderr, "codec_bench: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    return waitFor(pid, start);
}

// The work done once in a child of its own, for its peak memory.
Outcome inChild(const std::function<void()>& work)
{
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(0);
    }
    return waitFor(pid, start);
}

double timed(const std::function<void()>& work)
{
    auto start = Clock::now();
    work();
    return millisecondsSince(start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void writePpm(const picture::Bitmap& picture, const fs::path& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fprintf(file, "P6\n%d %d\n255\n", picture.width(), picture.height());
    std::vector<uint8_t> rgb(size_t(picture.width()) * 3);
    for (int32_t y = 0; y < picture.height(); ++y) {
        const uint8_t* bgr = picture.row(y);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = bgr[i + 2];
            rgb[i + 1] = bgr[i + 1];
            rgb[i + 2] = bgr[i];
        }
        std::fwrite(rgb.data(), 1, rgb.size(), file);
    }
    std::fclose(file);
}

fs::path scratchFolder()
{
    fs::path base = access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path folder = base / ("pictrim-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

struct Row {
    const char* name;
    std::vector<double> times;
    double peakMegabytes;
};

void printRow(const Row& row, const Row* reference)
{
    std::printf("  %-44s %8.1f ms  peak RSS %7.1f MB", row.name, median(row.times), row.peakMegabytes);
    if (reference != nullptr)
        std::printf("   core / this = %.2f", median(reference->times) / median(row.times));
    std::printf("\n");
}

// A 24-bit BMP file of a picture whose bytes are not all alike, written by
// a child, so that this process stays small for the peak-memory figures.
void writeLargeBmp(const std::string& path, int32_t side)
{
    inChild([&] {
        picture::Bitmap picture(side, side, 24);
        for (size_t i = 0; i < picture.pixelBytes(); ++i)
            picture.storedRows()[i] = uint8_t(i * 2654435761u >> 24);
        picture::saveBmpFile(path, picture);
    });
}

// Opening reads the headers, then the rows straight into the picture.
void benchLargeBmpOpen(const fs::path& scratch, int runs)
{
    constexpr int32_t side = 8192;
    std::string bmp = (scratch / "large.bmp").string();
    writeLargeBmp(bmp, side);
    double pictureMegabytes = double(picture::Bitmap::strideFor(side, 24)) * side / (1024.0 * 1024.0);
    double fileMegabytes = double(fs::file_size(bmp)) / (1024.0 * 1024.0);
    Row open{"core loadBmpFile, in a process of its own", {}, inChild([&] { picture::loadBmpFile(bmp); }).peakMegabytes};
    const std::vector<std::string> catCommand{"cat", bmp};
    Row cat{"cat FILE > /dev/null", {}, runTool(catCommand).peakMegabytes};
    for (int run = 0; run < runs; ++run) {
        open.times.push_back(inChild([&] { picture::loadBmpFile(bmp); }).milliseconds);
        cat.times.push_back(runTool(catCommand).milliseconds);
    }
    fs::remove(bmp);

    double goal = 1.1 * pictureMegabytes + 16;
    std::printf("open of a %d x %d 24-bit BMP (file %.1f MB, picture %.1f MB), median of %d interleaved runs\n", side,
                side, fileMegabytes, pictureMegabytes, runs);
    printRow(open, nullptr);
    printRow(cat, &open);
    std::printf("  peak RSS / picture = %.3f; goal: at most 1.1 x picture + 16 MB = %.1f MB: %s\n",
                open.peakMegabytes / pictureMegabytes, goal, open.peakMegabytes <= goal ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string jpeg = argc > 2 ? argv[2] : std::string(PICTRIM_BENCH_PHOTO);
    fs::path scratch = scratchFolder();
    std::string bmp = (scratch / "djpeg.bmp").string();
    std::string ppm = (scratch / "pixels.ppm").string();

    // Peak memory first, while this process is small: a child starts with
    // the resident pages of its parent.
    double idle = inChild([] {}).peakMegabytes;
    Row coreDecode{"core loadJpegFile", {}, inChild([&] { picture::loadJpegFile(jpeg); }).peakMegabytes};
    Row coreEncode{"core encodeJpeg, to memory (decode + encode)", {},
                   inChild([&] { picture::encodeJpeg(picture::loadJpegFile(jpeg)); }).peakMegabytes};
    inChild([&] { writePpm(picture::loadJpegFile(jpeg), ppm); });
    const std::vector<std::string> djpegBmpCommand{"djpeg", "-bmp", "-outfile", bmp, jpeg};
    const std::vector<std::string> djpegNullCommand{"djpeg", "-outfile", "/dev/null", jpeg};
    const std::vector<std::string> cjpegCommand{"cjpeg", "-quality", "90", "-outfile", "/dev/null", ppm};
    Row djpegBmp{"djpeg -bmp, to a file in memory", {}, runTool(djpegBmpCommand).peakMegabytes};
    Row djpegNull{"djpeg, PPM to /dev/null", {}, runTool(djpegNullCommand).peakMegabytes};
    Row cjpeg{"cjpeg -quality 90, PPM in memory to /dev/null", {}, runTool(cjpegCommand).peakMegabytes};

    auto pixels = std::make_unique<picture::Bitmap>(picture::loadJpegFile(jpeg));
    const int32_t width = pixels->width(), height = pixels->height();
    for (int run = 0; run < runs; ++run) {
        coreDecode.times.push_back(timed([&] { picture::loadJpegFile(jpeg); }));
        djpegBmp.times.push_back(runTool(djpegBmpCommand).milliseconds);
        djpegNull.times.push_back(runTool(djpegNullCommand).milliseconds);
        coreEncode.times.push_back(timed([&] { picture::encodeJpeg(*pixels); }));
        cjpeg.times.push_back(runTool(cjpegCommand).milliseconds);
    }
    fs::remove_all(scratch);
    // The children measured next would start with this process's pictures resident.
    pixels.reset();
    picture::PixelBuffer::releaseKeptMappings();

    std::printf("codec_bench: %s, %dx%d, median of %d interleaved runs (idle child: peak RSS %.1f MB)\n",
                fs::path(jpeg).filename().c_str(), width, height, runs, idle);
    std::printf("decode\n");
    printRow(coreDecode, nullptr);
    printRow(djpegBmp, &coreDecode);
    printRow(djpegNull, &coreDecode);
    std::printf("encode\n");
    printRow(coreEncode, nullptr);
    printRow(cjpeg, &coreEncode);

    scratch = scratchFolder();
    benchLargeBmpOpen(scratch, runs);
    fs::remove_all(scratch);
    return 0;
}
