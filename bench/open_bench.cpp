// Opening a 20-megapixel JPEG through File > Open until the window has
// painted it, against `djpeg -bmp` decoding the same file, in the same run;
// then big photos read off the interface thread (BigPhotoOpen.h).
// Prints medians and their ratio; it passes or fails nothing.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BigPhotoOpen.h"
#include "RunTool.h"
#include "windows/DocumentWindow.h"
#include "windows/MainWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// djpeg writing the given format to /dev/null: "-bmp" (the whole picture
// held, as a bottom-up file needs) or "-pnm" (rows streamed out as decoded).
double timeDjpeg(const char* format, const char* path)
{
    return runToolMilliseconds({"djpeg", format, "-outfile", "/dev/null", path});
}

struct OpenTimes {
    double whole;       // from File > Open until the whole picture is painted
    double longestGap;  // the longest wait of the interface thread's event loop meanwhile
};

// A timer on the interface thread ticks every few milliseconds while the
// picture is read on its own threads: a tick that comes late is a time the
// window could not answer.
OpenTimes timeOpen(MainWindow& mainWindow, const QString& path, QString& chosen)
{
    constexpr int tickMs = 5;
    chosen = path;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastTick = start;
    double longestGap = 0;
    QTimer ticks;
    ticks.setInterval(tickMs);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, millisecondsSince(lastTick));
        lastTick = Clock::now();
    });
    ticks.start();
    mainWindow.action(Command::Open)->trigger();
    DocumentWindow* doc = mainWindow.activeDocument();
    while (doc && doc->isReading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    mainWindow.repaint();  // the visible part of the picture, painted
    const double elapsed = millisecondsSince(start);
    longestGap = std::max(longestGap, millisecondsSince(lastTick));

    if (!doc || doc->picture().empty()) {
        std::fprintf(stderr, "the picture did not open\n");
        std::exit(1);
    }
    delete doc;
    return {elapsed, longestGap};
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = QStringLiteral(PICTRIM_BENCH_PHOTO);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    QString chosen;
    platform::Outside outside{
        .executeDialog =
            [&chosen](QWidget*, platform::FileDialog& dialog) {
                dialog.FileName = chosen;
                return true;
            },
        .showError = [](QWidget*, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); },
        .handToTextViewer = [](QObject*, const platform::ProcessLaunch&, const std::function<void()>&) {},
    };
    MainWindow mainWindow(outside);
    mainWindow.resize(1280, 1024);
    mainWindow.show();
    QCoreApplication::processEvents();

    const char* file = PICTRIM_BENCH_PHOTO;
    timeOpen(mainWindow, path, chosen);  // warm the file cache and the code
    timeDjpeg("-bmp", file);
    std::vector<double> ours, gaps, bmp, pnm;
    for (int i = 0; i < runs; ++i) {
        const OpenTimes times = timeOpen(mainWindow, path, chosen);
        ours.push_back(times.whole);
        gaps.push_back(times.longestGap);
        bmp.push_back(timeDjpeg("-bmp", file));
        pnm.push_back(timeDjpeg("-pnm", file));
    }
    const double oursMedian = median(ours), bmpMedian = median(bmp), pnmMedian = median(pnm);
    std::printf("kleiber.jpg 6028 x 3391, %d runs, medians:\n", runs);
    std::printf("  File > Open until painted  %8.1f ms\n", oursMedian);
    std::printf("  djpeg -bmp                 %8.1f ms   ratio %.2f x (goal: at most 1.30 x)\n", bmpMedian,
                oursMedian / bmpMedian);
    std::printf("  djpeg -pnm                 %8.1f ms   ratio %.2f x (for comparison)\n", pnmMedian,
                oursMedian / pnmMedian);
    std::printf("  longest event-loop gap     %8.1f ms   (goal: at most 50 ms)\n", median(gaps));
    bigphotos::printBigPhotoFigures(std::min(runs, 3), [&](const std::filesystem::path& big) {
        const OpenTimes times = timeOpen(mainWindow, QString::fromStdString(big.string()), chosen);
        std::printf("    File > Open in the window: whole picture painted %8.1f ms, longest event-loop gap %6.1f ms "
                    "(goal: at most 50 ms)\n",
                    times.whole, times.longestGap);
    });
    return 0;
}
