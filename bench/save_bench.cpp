// File > Save of a 20-megapixel photograph through the command handler, as
// BMP against writing the same bytes with plain write() calls, and as JPEG
// against `cjpeg -quality 90` on the same pixels, measured in the same run
// into the same folder. Prints medians and ratios; never passes or fails.
//
// Save writes a temporary file, flushes it to the disk and renames it over
// the target, so a failed save never damages the file; the plain write is
// shown as it is, with that flush, and with the flush and the rename.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "windows/DocumentWindow.h"
#include "MedianTime.h"
#include "windows/MainWindow.h"
#include "picture/BmpWriter.h"
#include "picture/FileIo.h"
#include "picture/JpegDecoder.h"

namespace {

constexpr int runs = 7;

platform::Outside quietOutside()
{
    return {
        .executeDialog = [](QWidget*, platform::FileDialog&) { return false; },
        .showError = [](QWidget*, const QString& text) { std::printf("error: %s\n", qPrintable(text)); },
        .handToTextViewer = [](QObject*, const platform::ProcessLaunch&, const std::function<void()>&) {},
        .clipboardOffer = [] { return platform::ClipboardOffer{}; },
        .setClipboardImage = [](const QImage&) {},
        .desktopSettings = [] { return std::unique_ptr<platform::DesktopSettings>(); },
    };
}

void plainWrite(const std::string& path, const std::vector<uint8_t>& bytes, bool flush)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    if (flush)
        ::fsync(fd);
    ::close(fd);
}

// The picture's pixels as cjpeg reads them: a binary PPM, top row first.
void writePpm(const std::string& path, const picture::Bitmap& picture)
{
    std::string header = "P6\n" + std::to_string(picture.width()) + " " + std::to_string(picture.height()) + "\n255\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    for (int32_t y = 0; y < picture.height(); ++y) {
        const uint8_t* row = picture.row(y);
        for (int32_t x = 0; x < picture.width(); ++x)
            bytes.insert(bytes.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    plainWrite(path, bytes, false);
}

long fileSize(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fclose(file);
    return size;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    auto in = [&](const char* name) { return QDir(folder.path()).filePath(QString::fromLatin1(name)).toStdString(); };

    MainWindow mainWindow(quietOutside());
    DocumentWindow* doc = mainWindow.addDocument(std::nullopt);
    mainWindow.showNewPicture(*doc, picture::loadJpegFile(PICTRIM_BENCH_PHOTO));
    const picture::Bitmap& photo = doc->picture();
    std::printf("kleiber.jpg, %d x %d (%.1f MP), 24 bits; files in %s; median of %d runs\n", photo.width(),
                photo.height(), photo.width() * double(photo.height()) / 1e6, qPrintable(folder.path()), runs);

    // BMP
    doc->setFile(QString::fromStdString(in("photo.bmp")));
    double saveBmp = medianMilliseconds(runs, [&] { mainWindow.runCommand(Command::Save); });
    const std::vector<uint8_t> bmpBytes = picture::encodeBmp(photo);
    double write = medianMilliseconds(runs, [&] { plainWrite(in("plain.bmp"), bmpBytes, false); });
    double writeFlushed = medianMilliseconds(runs, [&] { plainWrite(in("plain.bmp"), bmpBytes, true); });
    double writeRenamed = medianMilliseconds(runs, [&] {
        plainWrite(in("plain.new"), bmpBytes, true);
        std::rename(in("plain.new").c_str(), in("plain.bmp").c_str());
    });
    std::printf("Save as BMP (%ld bytes):              %8.1f ms\n", fileSize(in("photo.bmp")), saveBmp);
    std::printf("  plain write() of the same bytes:        %8.1f ms   Save / write %.2f\n", write, saveBmp / write);
    std::printf("  plain write() and fsync():              %8.1f ms   Save / write+fsync %.2f\n", writeFlushed,
                saveBmp / writeFlushed);
    std::printf("  the same into a new file renamed over:  %8.1f ms   Save / that %.2f\n", writeRenamed,
                saveBmp / writeRenamed);

    // JPEG
    doc->setFile(QString::fromStdString(in("photo.jpg")));
    double saveJpeg = medianMilliseconds(runs, [&] { mainWindow.runCommand(Command::Save); });
    writePpm(in("photo.ppm"), photo);
    const std::string cjpeg = "cjpeg -quality 90 -outfile '" + in("cjpeg.jpg") + "' '" + in("photo.ppm") + "'";
    double reference = medianMilliseconds(runs, [&] {
        if (std::system(cjpeg.c_str()) != 0)
            std::printf("error: cjpeg failed\n");
    });
    std::printf("Save as JPEG (%ld bytes):              %8.1f ms\n", fileSize(in("photo.jpg")), saveJpeg);
    std::printf("  cjpeg -quality 90 on the same pixels (%ld bytes): %8.1f ms   Save / cjpeg %.2f\n",
                fileSize(in("cjpeg.jpg")), reference, saveJpeg / reference);
    return 0;
}
