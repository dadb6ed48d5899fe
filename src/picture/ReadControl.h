#pragma once
// A picture read on a worker thread, followed and given up from another
// thread. The reading thread puts the read under a control (ReadingUnder);
// every file it opens meanwhile counts there the bytes it hands to the
// reader, and once the read is cancelled hands over nothing more, as a file
// the system fails to read: each reader then stops at its next step through
// its own error path, and frees what it holds as it unwinds. Nothing is ever
// thrown through a decoder library's C code.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace picture {

class ReadControl {
public:
    ReadControl() = default;
    virtual ~ReadControl() = default;
    ReadControl(const ReadControl&) = delete;
    ReadControl& operator=(const ReadControl&) = delete;

    // Any thread: the read stops at its next step.
    void cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const noexcept { return cancelled_.load(std::memory_order_relaxed); }
    // For waits that watch a flag of their own.
    const std::atomic<bool>& cancelledFlag() const noexcept { return cancelled_; }

    // Any thread: the bytes read so far over the file's size, from 0 to 1.
    // A reader that reads as it decodes (JPEG, PNG, BMP, GIF, TIFF, a HEIC's
    // tiles) reaches 1 when it is nearly done; one that reads the whole file
    // before decoding it (a progressive JPEG's scans, WebP, a HEIC of one
    // image) reaches 1 before its decoding starts.
    double progress() const noexcept;

    // The reading side, called by InputFile on whichever thread reads.
    void fileOpened(uint64_t size) noexcept;
    void bytesArrived(size_t count) noexcept;
    // Progress counts again from 0: a reader that looked through the whole
    // file before it decodes (libheif reads every box first) counts what
    // its decoding reads.
    void countAgain() noexcept;

protected:
    // Called on the reading thread after each piece of a file is read, with
    // the bytes read so far: where a test makes the input slow on purpose.
    virtual void afterPiece(uint64_t) noexcept {}

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<uint64_t> read_{0};
    std::atomic<uint64_t> size_{0};
};

// Puts the files this thread opens while it lives under a control. A file
// keeps its control when a library reads it from threads of its own.
class ReadingUnder {
public:
    explicit ReadingUnder(ReadControl& control) noexcept;
    ~ReadingUnder();
    ReadingUnder(const ReadingUnder&) = delete;
    ReadingUnder& operator=(const ReadingUnder&) = delete;

    // The control of this thread's reads; none outside a ReadingUnder.
    static ReadControl* current() noexcept;

private:
    ReadControl* previous_;
};

}  // namespace picture
