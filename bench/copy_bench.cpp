// Edit > Copy on a 64-megapixel picture, through the command handler and the
// (offscreen, in-process) clipboard, with a 1280 x 1024 frame and without a
// frame, against a plain memcpy of the same bytes measured in the same run.
// Prints medians and ratios; never passes or fails.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "windows/DocumentWindow.h"
#include "windows/MainWindow.h"
#include "picture/PixelBuffer.h"

namespace {

constexpr int wholeRuns = 7;
// A framed copy takes well under a millisecond: more runs, so that the
// medians stand above the noise of a shared machine.
constexpr int framedRuns = 51;

picture::Bitmap filledPicture(int32_t width, int32_t height)
{
    picture::Bitmap picture(width, height, 24);
    for (int32_t y = 0; y < height; ++y)
        std::memset(picture.row(y), y & 0xFF, picture.stride());
    return picture;
}

platform::Outside offscreenOutside()
{
    return {
        .executeDialog = [](QWidget*, platform::FileDialog&) { return false; },
        .showError = [](QWidget*, const QString& text) { std::printf("error: %s\n", qPrintable(text)); },
        .handToTextViewer = [](QObject*, const platform::ProcessLaunch&, const std::function<void()>&) {},
        .clipboardOffer =
            [] {
                return platform::ClipboardOffer{
                    platform::readClipboardPicture(QGuiApplication::clipboard()->mimeData())};
            },
        .setClipboardImage = [](const QImage& image) { QGuiApplication::clipboard()->setImage(image); },
        .desktopSettings = [] { return std::unique_ptr<platform::DesktopSettings>(); },
    };
}

// The command's time and the references': the same bytes copied row by row
// into memory already in use, and into a newly allocated pixel buffer. The
// three take turns run after run, so that all see the same load.
struct Medians {
    double copy;
    double reused;
    double fresh;
};

void timeInto(const std::function<void()>& work, std::vector<double>& times)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

double median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

Medians measure(int runs, const std::function<void()>& command, const picture::Bitmap& source, int32_t left,
                int32_t top, int32_t width, int32_t height)
{
    const size_t rowBytes = size_t(width) * 3;
    auto copyRows = [&](uint8_t* target) {
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(target + size_t(y) * rowBytes, source.row(top + y) + size_t(left) * 3, rowBytes);
        asm volatile("" : : "r"(target) : "memory");
    };
    std::vector<uint8_t> reused(rowBytes * size_t(height), 1);
    std::vector<double> copies, reusedTimes, freshTimes;
    for (int run = 0; run < runs; ++run) {
        timeInto(command, copies);
        timeInto([&] { copyRows(reused.data()); }, reusedTimes);
        timeInto(
            [&] {
                picture::PixelBuffer fresh(rowBytes * size_t(height), picture::uninitialised);
                copyRows(fresh.data());
            },
            freshTimes);
    }
    return {median(copies), median(reusedTimes), median(freshTimes)};
}

void report(const char* what, size_t bytes, const Medians& m)
{
    std::printf("%s (%zu bytes): %.2f ms\n", what, bytes, m.copy);
    std::printf("  memcpy of the same bytes into memory in use:    %8.2f ms   Copy / memcpy %.2f\n", m.reused,
                m.copy / m.reused);
    std::printf("  memcpy of the same bytes into a new pixel buffer: %6.2f ms   Copy / memcpy %.2f\n", m.fresh,
                m.copy / m.fresh);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainWindow mainWindow(offscreenOutside());
    DocumentWindow* doc = mainWindow.addDocument(QStringLiteral("/bench/large.bmp"));
    mainWindow.showNewPicture(*doc, filledPicture(8192, 8192));
    std::printf("picture 8192 x 8192 (64 MP), 24 bits; medians of %d runs (whole) and %d runs (framed)\n", wholeRuns,
                framedRuns);

    const auto copy = [&] { mainWindow.runCommand(Command::Copy); };
    const Medians whole = measure(wholeRuns, copy, doc->picture(), 0, 0, 8192, 8192);
    if (QGuiApplication::clipboard()->image().size() != QSize(8192, 8192))
        std::printf("error: the clipboard does not hold the whole picture\n");
    report("Copy without a frame, the whole picture", size_t(8192) * 8192 * 3, whole);

    doc->placePresetFrame(1280, 1024);
    const picture::FrameRect& s = doc->frame().Selection;
    const Medians framed = measure(framedRuns, copy, doc->picture(), s.Left, s.Top, 1280, 1024);
    if (QGuiApplication::clipboard()->image().size() != QSize(1280, 1024))
        std::printf("error: the clipboard does not hold the framed region\n");
    report("Copy with a 1280 x 1024 frame", size_t(1280) * 1024 * 3, framed);
    return 0;
}
