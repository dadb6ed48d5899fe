// A picture read on a worker thread under a control: the same picture and
// errors as the plain open, or, cancelled from another thread part-way
// through a slow input, a read that stops at once and gives nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "TestPictures.h"
#include "jpeg_oracle.h"
#include "picture/Error.h"
#include "picture/PictureFiles.h"
#include "picture/ReadControl.h"
#include "testsupport.h"

namespace fs = std::filesystem;
using oracle::commandOutput;
using oracle::shellQuoted;
using picture::Bitmap;
using picture::ReadControl;

namespace {

// A picture of noise, which no format compresses much: its files are large
// enough to be read in many pieces.
Bitmap noise(int32_t width, int32_t height)
{
    Bitmap picture(width, height, 24);
    std::mt19937 random(25);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture.row(y);
        for (size_t i = 0; i < size_t(width) * 3; ++i)
            row[i] = uint8_t(random() >> 24);
    }
    return picture;
}

// One file of every format, made once: by the program's own writers where
// it has one, else by the Debian tools that write the format.
class Files {
public:
    static const Files& get()
    {
        static const Files files;
        return files;
    }
    std::string path(const std::string& name) const { return folder_.file(name); }

private:
    Files()
    {
        picture::savePictureFile(path("noise.bmp"), noise(1200, 900));
        picture::savePictureFile(path("noise.jpg"), noise(1200, 900));
        picture::savePictureFile(path("noise.png"), noise(1200, 900));
        const std::string png = shellQuoted(path("noise.png"));
        commandOutput("convert " + png + " -compress none " + shellQuoted(path("noise.tif")));
        commandOutput("convert " + png + " " + shellQuoted(path("noise.gif")));
        commandOutput("cwebp -quiet -q 90 " + png + " -o " + shellQuoted(path("noise.webp")));
        commandOutput("heif-enc -q 90 " + png + " -o " + shellQuoted(path("noise.heic")) + " >/dev/null");
        // Its rows are converted to sRGB on a thread of their own while it is read.
        commandOutput("cjpeg -quality 90 -icc /usr/share/color/icc/compatibleWithAdobeRGB1998.icc -outfile " +
                      shellQuoted(path("noise-adobe-rgb.jpg")) + " " + shellQuoted(path("noise.bmp")));
    }
    testsupport::TemporaryFolder folder_;
};

const char* const everyFormat[] = {"noise.bmp", "noise.jpg",  "noise.png",         "noise.tif",
                                   "noise.gif", "noise.webp", "noise.heic", "noise-adobe-rgb.jpg"};

// What an open gave: the picture, or the error.
struct ErrorSeen {
    picture::ErrorKind kind;
    std::string message;
    std::string reason;
    bool operator==(const ErrorSeen&) const = default;
};
using Outcome = std::variant<std::monostate, Bitmap, ErrorSeen>;  // monostate: cancelled

template <class Open>
Outcome outcomeOf(Open open)
{
    try {
        std::optional<Bitmap> picture = open();
        if (!picture)
            return std::monostate{};
        return std::move(*picture);
    } catch (const picture::Error& error) {
        return ErrorSeen{error.kind(), error.what(), error.reason()};
    }
}

::testing::AssertionResult sameOutcome(const Outcome& expected, const Outcome& actual)
{
    if (expected.index() != actual.index())
        return ::testing::AssertionFailure() << "one gave a picture, the other an error or nothing";
    if (auto* error = std::get_if<ErrorSeen>(&expected)) {
        const ErrorSeen& other = std::get<ErrorSeen>(actual);
        if (!(*error == other))
            return ::testing::AssertionFailure() << "\"" << error->message << "\" (" << error->reason << ") then \""
                                                 << other.message << "\" (" << other.reason << ")";
        return ::testing::AssertionSuccess();
    }
    if (auto* picture = std::get_if<Bitmap>(&expected)) {
        const Bitmap& other = std::get<Bitmap>(actual);
        if (picture->width() != other.width() || picture->height() != other.height() ||
            picture->bitsPerPixel() != other.bitsPerPixel() || !(picture->palette == other.palette) ||
            testpictures::bytesOf(*picture) != testpictures::bytesOf(other))
            return ::testing::AssertionFailure() << "the pictures differ";
    }
    return ::testing::AssertionSuccess();
}

Outcome openPlainly(const std::string& path)
{
    return outcomeOf([&] { return std::optional<Bitmap>(picture::openPictureFile(path)); });
}

// The read on a worker thread, as the windows run it.
Outcome openOnWorker(const std::string& path, ReadControl& control)
{
    Outcome outcome;
    std::exception_ptr unexpected;
    std::thread worker([&] {
        try {
            outcome = outcomeOf([&] { return picture::openPictureFile(path, control); });
        } catch (...) {
            unexpected = std::current_exception();
        }
    });
    worker.join();
    if (unexpected)
        std::rethrow_exception(unexpected);
    return outcome;
}

// The progress ends at the file's end, or near it: a HEIC's boxes, read
// before its picture's data, and its thumbnail are not counted.
TEST(ReadControl, AReadNotCancelledGivesThePlainOpensPictureAndReachesTheEnd)
{
    for (const char* name : everyFormat) {
        SCOPED_TRACE(name);
        const std::string path = Files::get().path(name);
        ReadControl control;
        EXPECT_TRUE(sameOutcome(openPlainly(path), openOnWorker(path, control)));
        EXPECT_GT(control.progress(), 0.95);
    }
}

// The progress at each piece read.
class Recorded : public ReadControl {
public:
    std::vector<double> seen;

protected:
    void afterPiece(uint64_t) noexcept override { seen.push_back(progress()); }
};

// libheif reads through every box before it decodes; the progress then
// counts again and follows the tiles as they are read and decoded.
TEST(ReadControl, AHeicGridsProgressFollowsItsTiles)
{
    testsupport::TemporaryFolder folder;
    const std::string source = folder.file("noise.png");
    picture::savePictureFile(source, noise(1536, 512));
    const std::string grid = folder.file("grid.heic");
    commandOutput(shellQuoted(PICTRIM_SOURCE_DIR "/tests/formats/make_grid_heic.py") + " " + shellQuoted(source) + " " +
                  shellQuoted(grid) + " 90");
    Recorded control;
    EXPECT_TRUE(sameOutcome(openPlainly(grid), openOnWorker(grid, control)));
    const auto restart = std::adjacent_find(control.seen.begin(), control.seen.end(), std::greater<>());
    ASSERT_NE(restart, control.seen.end()) << "the progress never counted again";
    const auto decoding = std::vector<double>(restart + 1, control.seen.end());
    EXPECT_GE(std::count_if(decoding.begin(), decoding.end(), [](double p) { return p < 0.9; }), 2);
    EXPECT_GT(control.progress(), 0.95);
}

// Files cut short in their pixels, and other errors on the way: the same
// message, kind and reason as the plain open gives (or the same picture,
// where a reader fills in what is missing).
TEST(ReadControl, ErrorsInTheMiddleOfAReadAreThePlainOpens)
{
    testsupport::TemporaryFolder folder;
    for (const char* name : everyFormat) {
        SCOPED_TRACE(name);
        const std::string cut = folder.file(name);
        fs::copy_file(Files::get().path(name), cut);
        fs::resize_file(cut, fs::file_size(cut) / 2);
        ReadControl control;
        EXPECT_TRUE(sameOutcome(openPlainly(cut), openOnWorker(cut, control)));
    }
    const std::string missing = folder.file("missing.jpg");
    ReadControl control;
    EXPECT_TRUE(sameOutcome(openPlainly(missing), openOnWorker(missing, control)));
}

// A file another program shortens while it is read (the first piece is in,
// the rest is half gone): the same as a file cut short, never an abort in a
// library that checked the file's length before.
class ShortenedAfterTheFirstPiece : public ReadControl {
public:
    explicit ShortenedAfterTheFirstPiece(std::string path) : path_(std::move(path)) {}

protected:
    void afterPiece(uint64_t) noexcept override
    {
        if (!shortened_)
            fs::resize_file(path_, fs::file_size(path_) / 2);
        shortened_ = true;
    }

private:
    std::string path_;
    bool shortened_ = false;
};

TEST(ReadControl, AFileShortenedWhileItIsReadEndsAsAFileCutShort)
{
    testsupport::TemporaryFolder folder;
    for (const char* name : everyFormat) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        fs::copy_file(Files::get().path(name), path);
        ShortenedAfterTheFirstPiece control(path);
        const Outcome outcome = openOnWorker(path, control);
        const Outcome cutShort = openPlainly(path);
        ASSERT_EQ(outcome.index(), cutShort.index()) << "a picture where the short file gives an error, or the reverse";
        if (auto* error = std::get_if<ErrorSeen>(&outcome)) {
            EXPECT_EQ(error->message, std::get<ErrorSeen>(cutShort).message);
        }
    }
}

// An input that delivers a piece, then waits until the other thread has
// seen a quarter of the file arrive and cancelled: a slow disk whose reader
// the user gives up on.
class CancelledAQuarterIn : public ReadControl {
public:
    void cancelWhenAQuarterIsRead()
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(30), [this] { return progress() >= 0.25; });
        cancel();
        atCancel_ = progress();
        changed_.notify_all();
    }
    double atCancel() const { return atCancel_; }

protected:
    void afterPiece(uint64_t) noexcept override
    {
        std::unique_lock lock(mutex_);
        changed_.notify_all();
        if (progress() >= 0.25)
            changed_.wait_for(lock, std::chrono::seconds(10), [this] { return cancelled(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    double atCancel_ = -1;
};

TEST(ReadControl, AReadCancelledPartWayStopsAtItsNextStepAndGivesNothing)
{
    for (const char* name : everyFormat) {
        SCOPED_TRACE(name);
        CancelledAQuarterIn control;
        std::thread user([&] { control.cancelWhenAQuarterIsRead(); });
        const Outcome outcome = openOnWorker(Files::get().path(name), control);
        user.join();
        EXPECT_TRUE(std::holds_alternative<std::monostate>(outcome));
        // Not one byte more once the cancel was seen.
        EXPECT_EQ(control.progress(), control.atCancel());
        EXPECT_LT(control.progress(), 1.0);
    }
}

TEST(ReadControl, AReadCancelledBeforeItStartsReadsNothing)
{
    for (const char* name : everyFormat) {
        SCOPED_TRACE(name);
        ReadControl control;
        control.cancel();
        EXPECT_TRUE(std::holds_alternative<std::monostate>(openOnWorker(Files::get().path(name), control)));
        EXPECT_EQ(control.progress(), 0.0);
    }
}

}  // namespace
