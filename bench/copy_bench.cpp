// Edit > Copy on a 64-megapixel picture, through the command handler and the
// (offscreen, in-process) clipboard, with a 1280 x 1024 frame and without a
// frame, against a plain memcpy of the same bytes measured in the same run.
// Prints medians and ratios; never passes or fails.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "ChildWin.h"
#include "MedianTime.h"
#include "Main.h"
#include "picture/FrameDrawing.h"
#include "picture/PixelBuffer.h"

namespace {

constexpr int runs = 7;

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
        .startDetached = [](const platform::ProcessLaunch&) {},
        .clipboardPicture = [] { return platform::readClipboardPicture(QGuiApplication::clipboard()->mimeData()); },
        .setClipboardImage = [](const QImage& image) { QGuiApplication::clipboard()->setImage(image); },
        .desktopSettings = [] { return std::unique_ptr<platform::DesktopSettings>(); },
    };
}

// The references: the same bytes copied row by row into memory already in
// use, and into a newly mapped buffer (which pays the first-touch page faults
// a new picture pays too).
struct Plain {
    double reused;
    double fresh;
};

Plain plainCopies(const picture::Bitmap& source, int32_t left, int32_t top, int32_t width, int32_t height)
{
    const size_t rowBytes = size_t(width) * 3;
    auto copyRows = [&](uint8_t* target) {
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(target + size_t(y) * rowBytes, source.row(top + y) + size_t(left) * 3, rowBytes);
        asm volatile("" : : "r"(target) : "memory");
    };
    std::vector<uint8_t> reused(rowBytes * size_t(height), 1);
    return {
        medianMilliseconds(runs, [&] { copyRows(reused.data()); }),
        medianMilliseconds(runs, [&] {
            picture::PixelBuffer fresh(rowBytes * size_t(height));
            copyRows(fresh.data());
        }),
    };
}

void report(const char* what, double copy, size_t bytes, const Plain& plain)
{
    std::printf("%s (%zu bytes): %.2f ms\n", what, bytes, copy);
    std::printf("  memcpy of the same bytes into memory in use:    %8.2f ms   Copy / memcpy %.2f\n", plain.reused,
                copy / plain.reused);
    std::printf("  memcpy of the same bytes into a new buffer:     %8.2f ms   Copy / memcpy %.2f\n", plain.fresh,
                copy / plain.fresh);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TMainForm form(offscreenOutside());
    form.NewChild(QStringLiteral("/bench/large.bmp"));
    TMDIChild* doc = form.ActiveMDIChild();
    doc->setPicture(filledPicture(8192, 8192));
    doc->Frame.Zoom = 100;
    std::printf("picture 8192 x 8192 (64 MP), 24 bits; median of %d runs\n", runs);

    double whole = medianMilliseconds(runs, [&] { form.CopyItemClick(); });
    if (QGuiApplication::clipboard()->image().size() != QSize(8192, 8192))
        std::printf("error: the clipboard does not hold the whole picture\n");
    report("Copy without a frame, the whole picture", whole, size_t(8192) * 8192 * 3,
           plainCopies(doc->Picture, 0, 0, 8192, 8192));

    picture::SetPresetArea(doc->Frame, doc->Picture, 1280, 1024);
    const picture::Rect& s = doc->Frame.Selection;
    double framed = medianMilliseconds(runs, [&] { form.CopyItemClick(); });
    if (QGuiApplication::clipboard()->image().size() != QSize(1280, 1024))
        std::printf("error: the clipboard does not hold the framed region\n");
    report("Copy with a 1280 x 1024 frame", framed, size_t(1280) * 1024 * 3,
           plainCopies(doc->Picture, s.Left, s.Top, 1280, 1024));
    return 0;
}
