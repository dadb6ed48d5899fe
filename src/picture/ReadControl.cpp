/*
 * Keeps a read's byte count and file size in relaxed atomics, which the reading thread updates and
 * any thread turns into progress. A thread-local pointer, set and restored by ReadingUnder, names
 * the control in force on this thread.
 */
#include "ReadControl.h"

#include <algorithm>

namespace picture {

namespace {

// Each thread has its own; nested ReadingUnder objects chain through previous_, so they must end
// in reverse order of their start.
thread_local ReadControl* currentControl = nullptr;

}  // namespace

double ReadControl::progress() const noexcept
{
    const uint64_t size = size_.load(std::memory_order_relaxed);
    // Before fileOpened, or for an empty file, progress stays 0 rather than dividing by zero.
    if (size == 0)
        return 0;
    // A reader that reads some bytes twice (headers looked at again) would
    // otherwise pass the end.
    return std::min(1.0, double(read_.load(std::memory_order_relaxed)) / double(size));
}

void ReadControl::fileOpened(uint64_t size) noexcept
{
    size_.store(size, std::memory_order_relaxed);
}

void ReadControl::bytesArrived(size_t count) noexcept
{
    // fetch_add returns the count before adding, so adding count again gives afterPiece the total
    // with this piece: 100 read and 50 arriving passes 150.
    afterPiece(read_.fetch_add(count, std::memory_order_relaxed) + count);
}

void ReadControl::countAgain() noexcept
{
    read_.store(0, std::memory_order_relaxed);
}

ReadingUnder::ReadingUnder(ReadControl& control) noexcept : previous_(currentControl)
{
    currentControl = &control;
}

ReadingUnder::~ReadingUnder()
{
    currentControl = previous_;
}

ReadControl* ReadingUnder::current() noexcept
{
    return currentControl;
}

}  // namespace picture
