// Edit > Paste of a large PNG that another program (xclip) offers on the X
// clipboard, against opening the same file, each in a process of its own:
// the time taken and how far the process's peak memory grew, as a multiple
// of the picture's size. An opaque and a transparent picture, 18000 x 18000
// by default (a first argument changes the side). Needs an X display (run
// it under xvfb-run) and xclip. Prints figures and ratios; it passes or
// fails nothing.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "MadePng.h"
#include "picture/PictureFiles.h"
#include "windows/DocumentWindow.h"
#include "windows/MainWindow.h"

// posix_spawnp passes this process's environment on to xclip, so xclip reaches the same X display.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// What one measuring process reports on its standard output.
struct Figures {
    // Both fields are filled by parsing the single "milliseconds growth" line a child prints.
    double milliseconds = 0;
    double peakGrowthMiB = 0;
};

// On Linux ru_maxrss is in kibibytes, so dividing by 1024 gives MiB. It is a peak that never
// falls, so memory freed before a measurement cannot hide growth after it.
double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// This line must be the child's first output on standard output, because measureInChild reads
// exactly two numbers from the start of it.
void report(Clock::time_point start, double peakBefore)
{
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%.1f %.1f\n", elapsed, peakMiB() - peakBefore);
}

// The figures are printed even when the picture fails to open; the exit status of 1 then makes the
// parent discard them.
int measureOpen(const char* path)
{
    const double before = peakMiB();
    const Clock::time_point start = Clock::now();
    picture::Bitmap picture = picture::openPictureFile(path);
    report(start, before);
    return picture.empty() ? 1 : 0;
}

// With -quiet, xclip stays in the foreground serving the clipboard until it is killed. Its output
// goes to /dev/null so that nothing mixes into the figures line the parent parses.
pid_t offerOnClipboard(const char* path)
{
    const char* argv[] = {"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", path, nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "xclip", &quiet, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) {
        std::perror("xclip");
        std::exit(1);
    }
    return pid;
}

// Polls every 50 ms for up to 20 s, running the event loop so Qt notices the new clipboard owner.
// It returns false on timeout.
bool waitUntilOffered()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        QCoreApplication::processEvents();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data && data->hasFormat(QStringLiteral("image/png")))
            return true;
        QThread::msleep(50);
    }
    return false;
}

int measurePaste(int argc, char* argv[], const char* path)
{
    QApplication app(argc, argv);
    platform::Outside outside = platform::realOutside();
    outside.showError = [](QWidget*, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    MainWindow mainWindow(outside);
    mainWindow.show();
    const pid_t xclip = offerOnClipboard(path);
    const bool offered = waitUntilOffered();
    // Both the peak and the clock start only after the window exists and the offer has arrived, so
    // the figures cover the paste alone.
    const double before = peakMiB();
    const Clock::time_point start = Clock::now();
    // When nothing was offered, no paste runs, and the check at the end fails unless a document is
    // already open.
    if (offered)
        mainWindow.action(Command::Paste)->trigger();
    const DocumentWindow* doc = mainWindow.activeDocument();
    report(start, before);
    // xclip would otherwise keep serving; waitpid reaps it.
    kill(xclip, SIGTERM);
    waitpid(xclip, nullptr, 0);
    return doc && !doc->picture().empty() ? 0 : 1;
}

// Runs this program again to measure one command in a fresh process.
std::optional<Figures> measureInChild(const char* self, const char* mode, const std::string& path)
{
    const std::string command = std::string(self) + " " + mode + " " + path;
    FILE* child = popen(command.c_str(), "r");
    Figures figures;
    // Both the two numbers and a zero exit status are needed; either one missing gives nullopt,
    // printed as "failed".
    const bool read = child && std::fscanf(child, "%lf %lf", &figures.milliseconds, &figures.peakGrowthMiB) == 2;
    const bool succeeded = child && pclose(child) == 0;
    if (!read || !succeeded)
        return std::nullopt;
    return figures;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The child modes: each measurement runs in a fresh process, so one measurement's peak cannot
    // cover the other's.
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return measureOpen(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--paste") == 0)
        return measurePaste(argc, argv, argv[2]);
    // The side of the square test picture comes from the first argument, 18000 by default.
    const uint32_t side = argc > 1 ? uint32_t(std::atoi(argv[1])) : 18000;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pictrim-paste-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The picture's size in memory, from rows of strideFor bytes; with a stride of 54000 bytes and
    // 18000 rows this is about 927 MiB.
    const double pictureMiB = double(picture::Bitmap::strideFor(int32_t(side), 24)) * side / (1 << 20);
    std::printf("Paste of a %u x %u PNG offered as image/png (a %.0f MiB picture), against opening it:\n", side, side,
                pictureMiB);
    for (bool alpha : {false, true}) {
        const std::filesystem::path file = folder / (alpha ? "rgba.png" : "rgb.png");
        // The same file serves both the open and the paste.
        std::ofstream(file, std::ios::binary) << madepng::stripes(side, side, alpha ? madepng::rgba : madepng::rgb);
        std::optional<Figures> open = measureInChild(argv[0], "--open", file.string());
        std::optional<Figures> paste = measureInChild(argv[0], "--paste", file.string());
        std::printf("  %s, %.1f MiB file\n", alpha ? "RGBA" : "RGB", double(std::filesystem::file_size(file)) / (1 << 20));
        for (auto [name, figures] : {std::pair{"open ", open}, std::pair{"paste", paste}}) {
            if (!figures) {
                std::printf("    %s  failed\n", name);
                continue;
            }
            std::printf("    %s  %8.0f ms  peak grew by %7.0f MiB = %.2f x the picture\n", name, figures->milliseconds,
                        figures->peakGrowthMiB, figures->peakGrowthMiB / pictureMiB);
        }
        // The ratio lines appear only when both children succeeded; the growth ratio compares
        // paste to open, not to the picture.
        if (open && paste)
            std::printf("    paste / open: time %.2f x, peak growth %.2f x (goal: at most 1.1 x the picture + 16 MiB)\n",
                        paste->milliseconds / open->milliseconds, paste->peakGrowthMiB / open->peakGrowthMiB);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
