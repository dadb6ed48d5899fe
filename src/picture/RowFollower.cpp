/*
 * Hands filled rows from the decoding thread to a follower thread through ready_ under a mutex.
 * The follower works each new range with the lock released, so rowsReady never waits on the work.
 * finish() or the destructor sets ending_ and joins; the destructor also sets abandoned_, so ready
 * rows not yet taken are dropped.
 */
#include "RowFollower.h"

#include <system_error>

namespace picture {

RowFollower::RowFollower(Work work) : work_(std::move(work))
{
    try {
        thread_.emplace([this] { follow(); });
    } catch (const std::system_error&) {
        // No thread to be had: rowsReady works the rows itself.
    }
}

RowFollower::~RowFollower()
{
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    stop();
}

void RowFollower::rowsReady(int32_t rows)
{
    // With no thread the work runs here on the caller, and worked_ remembers where it stopped.
    if (!thread_) {
        if (rows > worked_)
            work_(worked_, rows);
        worked_ = rows;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        ready_ = rows;
    }
    readyChanged_.notify_one();
}

void RowFollower::finish()
{
    stop();
}

void RowFollower::stop()
{
    if (!thread_)
        return;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    readyChanged_.notify_one();
    thread_->join();
    // Emptied so that the destructor's stop after finish() returns at once.
    thread_.reset();
}

void RowFollower::follow()
{
    int32_t worked = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        readyChanged_.wait(lock, [&] { return ready_ > worked || ending_; });
        // After ending_ the loop keeps going until ready_ is caught up, unless abandoned.
        if (abandoned_ || ready_ <= worked)
            return;
        const int32_t upTo = ready_;
        lock.unlock();
        work_(worked, upTo);
        worked = upTo;
        lock.lock();
    }
}

}  // namespace picture
