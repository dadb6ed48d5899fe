#pragma once
// Big photos opened off the interface thread: the time until the first
// picture (a preview made on a thread of its own) and until the whole
// picture (read on another thread under a read control), both started at
// once as the windows start them, against today's open on the calling
// thread and against djpeg and heif-convert on the same files, runs
// interleaved, medians. The files are made at the start: kleiber.jpg tiled
// 2 x 2 (82 megapixels) by the program's own JPEG writer, a 48-megapixel
// crop of it coded by heif-enc as one picture, and the same crop as a grid
// of 512 x 512 tiles, as phones store their photos
// (tests/formats/make_grid_heic.py).
// Each HEIC stores a 320-pixel thumbnail, as phones do. Making the HEIC files takes
// minutes.
//
// The third figure of a big open, the longest gap in the interface thread's
// event loop while File > Open reads such a file, is the windows': the
// caller opens each file through them (goal: at most 50 ms).
#include <libheif/heif.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RunTool.h"
#include "picture/PictureFiles.h"
#include "picture/PicturePreview.h"
#include "picture/ReadControl.h"

namespace bigphotos {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The longer side of the screen the previews are made for.
constexpr int32_t screenLongSide = 1920;

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The rows [top, top + height) and columns [left, left + width) of the
// picture laid out columns x rows times.
inline picture::Bitmap tiled(const picture::Bitmap& source, int32_t columns, int32_t rows, int32_t left = 0,
                             int32_t top = 0, int32_t width = 0, int32_t height = 0)
{
    width = width ? width : source.width() * columns;
    height = height ? height : source.height() * rows;
    picture::Bitmap out(width, height, 24);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = source.row((top + y) % source.height());
        uint8_t* to = out.row(y);
        for (int32_t x = 0; x < width;) {
            const int32_t from = (left + x) % source.width();
            const int32_t count = std::min(width - x, source.width() - from);
            std::memcpy(to + size_t(x) * 3, in + size_t(from) * 3, size_t(count) * 3);
            x += count;
        }
    }
    return out;
}

struct Files {
    fs::path jpeg;      // 82 megapixels
    fs::path heic;      // 48 megapixels, one coded picture
    fs::path gridHeic;  // the same as 512 x 512 tiles
};

inline Files makeFiles(const fs::path& folder)
{
    const picture::Bitmap kleiber = picture::openPictureFile(PICTRIM_TESTDATA "/photos/kleiber.jpg");
    Files files{folder / "kleiber-2x2.jpg", folder / "crop-48mp.heic", folder / "crop-48mp-grid.heic"};
    picture::savePictureFile(files.jpeg.string(), tiled(kleiber, 2, 2));
    const fs::path crop = folder / "crop-48mp.jpg";
    picture::savePictureFile(crop.string(), tiled(kleiber, 2, 2, 2028, 391, 8000, 6000));
    runToolMilliseconds({"heif-enc", "-q", "50", "-t", "320", "-p", "preset=fast", crop.string(), "-o", files.heic.string()});
    runToolMilliseconds({"python3", PICTRIM_SOURCE_DIR "/tests/formats/make_grid_heic.py", crop.string(), files.gridHeic.string()});
    fs::remove(crop);
    return files;
}

struct OpenTimes {
    double preview = 0;  // until the preview is ready (0: none)
    double whole = 0;    // until the whole picture is ready
};

// The preview and the whole read started together on threads of their own.
inline OpenTimes openInBackground(const fs::path& path)
{
    OpenTimes times;
    picture::ReadControl previewControl, wholeControl;
    const Clock::time_point start = Clock::now();
    std::thread preview([&] {
        if (picture::previewOfPictureFile(path.string(), screenLongSide, previewControl))
            times.preview = millisecondsSince(start);
    });
    std::thread whole([&] {
        if (picture::openPictureFile(path.string(), wholeControl))
            times.whole = millisecondsSince(start);
    });
    preview.join();
    whole.join();
    if (times.whole == 0) {
        std::fprintf(stderr, "open_bench: %s did not open\n", path.c_str());
        std::exit(1);
    }
    return times;
}

inline double openSynchronously(const fs::path& path)
{
    const Clock::time_point start = Clock::now();
    picture::openPictureFile(path.string());
    return millisecondsSince(start);
}

// What libheif's threads for a grid's tiles give: the wall-clock time and
// the processor time of the whole process while libheif decodes the
// primary picture, with its default or the given number of tile threads.
struct Spent {
    double wall = 0;
    double processor = 0;
};

inline double processorMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

inline Spent libheifDecode(const fs::path& path, std::optional<int> tileThreads)
{
    heif_context* context = heif_context_alloc();
    if (heif_context_read_from_file(context, path.c_str(), nullptr).code != heif_error_Ok) {
        std::fprintf(stderr, "open_bench: libheif cannot read %s\n", path.c_str());
        std::exit(1);
    }
    if (tileThreads)
        heif_context_set_max_decoding_threads(context, *tileThreads);
    heif_image_handle* handle = nullptr;
    heif_context_get_primary_image_handle(context, &handle);
    heif_image* image = nullptr;
    const double processorStart = processorMilliseconds();
    const Clock::time_point start = Clock::now();
    heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
    const Spent spent{millisecondsSince(start), processorMilliseconds() - processorStart};
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return spent;
}

inline void printOpenFigures(const char* title, const fs::path& file, int runs, const std::vector<std::string>& tool)
{
    openSynchronously(file);  // warm the file cache and the code
    runToolMilliseconds(tool);
    std::vector<double> previews, wholes, today, reference;
    for (int i = 0; i < runs; ++i) {
        const OpenTimes times = openInBackground(file);
        previews.push_back(times.preview);
        wholes.push_back(times.whole);
        today.push_back(openSynchronously(file));
        reference.push_back(runToolMilliseconds(tool));
    }
    const double preview = median(previews), whole = median(wholes), sync = median(today), ref = median(reference);
    std::printf("  %s\n", title);
    if (preview > 0)
        std::printf("    first picture (preview)     %8.1f ms   %.2f x the whole decode (goal: at most 0.25 x)\n", preview,
                    preview / sync);
    else
        std::printf("    first picture (preview)         none\n");
    std::printf("    whole picture (background)  %8.1f ms   %.2f x today's open (goal: at most 1.05 x)\n", whole,
                whole / sync);
    std::printf("    today's open, this thread   %8.1f ms\n", sync);
    std::printf("    %-27s %8.1f ms   today's open %.2f x this\n", tool[0].c_str(), ref, sync / ref);
}

inline void printTileThreads(const fs::path& grid, int runs)
{
    std::printf("  libheif 1.15 decoding the grid's 192 tiles (its own threads for tiles, no other change):\n");
    struct Setting {
        const char* name;
        std::optional<int> threads;
    };
    for (const Setting& setting : {Setting{"its default", std::nullopt}, Setting{"0 (the calling thread)", 0},
                                   Setting{"1", 1}, Setting{"2", 2}}) {
        std::vector<double> wall, processor;
        for (int i = 0; i < runs; ++i) {
            const Spent spent = libheifDecode(grid, setting.threads);
            wall.push_back(spent.wall);
            processor.push_back(spent.processor);
        }
        std::printf("    tile threads %-22s %8.1f ms wall, %8.1f ms processor\n", setting.name, median(wall),
                    median(processor));
    }
}

// The whole figure: prints its table.
inline void printBigPhotoFigures(int runs, const std::function<void(const fs::path&)>& openInTheWindow)
{
    char pattern[] = "/tmp/pictrim-open-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const fs::path folder = pattern;
    const Clock::time_point making = Clock::now();
    const Files files = makeFiles(folder);
    std::printf("\nBig photos (files made in %.0f s), %d interleaved runs, medians; previews for a screen %d pixels "
                "wide:\n",
                millisecondsSince(making) / 1000, runs, screenLongSide);
    const fs::path y4m = folder / "out.y4m";  // heif-convert's plainest output, written nowhere
    fs::create_symlink("/dev/null", y4m);
    printOpenFigures("kleiber.jpg 2 x 2, JPEG 12056 x 6782 (82 MP)", files.jpeg, runs,
                     {"djpeg", "-pnm", "-outfile", "/dev/null", files.jpeg.string()});
    openInTheWindow(files.jpeg);
    printOpenFigures("HEIC 8000 x 6000 (48 MP), one coded picture (heif-enc)", files.heic, runs,
                     {"heif-convert", "--quiet", files.heic.string(), y4m.string()});
    openInTheWindow(files.heic);
    printOpenFigures("HEIC 8000 x 6000 (48 MP), grid of 512 x 512 tiles", files.gridHeic, runs,
                     {"heif-convert", "--quiet", files.gridHeic.string(), y4m.string()});
    openInTheWindow(files.gridHeic);
    printTileThreads(files.gridHeic, runs);
    fs::remove_all(folder);
}

}  // namespace bigphotos
