// Rows worked on a thread of their own behind the one that fills them: each
// row once, in order, all of them by finish(), none beyond what was ready
// when the filler gives up.
#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

#include "picture/RowFollower.h"

using picture::RowFollower;

namespace {

class WorkedRows {
public:
    RowFollower::Work work()
    {
        return [this](int32_t begin, int32_t end) {
            std::lock_guard lock(mutex_);
            bands_.emplace_back(begin, end);
        };
    }
    // The rows worked, if every one from 0 on was worked once and in order.
    int32_t contiguousEnd() const
    {
        std::lock_guard lock(mutex_);
        int32_t next = 0;
        for (const auto& [begin, end] : bands_) {
            if (begin != next || end <= begin)
                return -1;
            next = end;
        }
        return next;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int32_t, int32_t>> bands_;
};

TEST(RowFollower, WorksEveryReadyRowOnceAndInOrderByFinish)
{
    const std::vector<std::vector<int32_t>> readySteps = {{}, {1}, {16, 32, 48, 50}, {3, 3, 7, 1000}};
    for (const auto& steps : readySteps) {
        WorkedRows worked;
        RowFollower follower(worked.work());
        for (int32_t rows : steps)
            follower.rowsReady(rows);
        follower.finish();
        EXPECT_EQ(worked.contiguousEnd(), steps.empty() ? 0 : steps.back());
    }
}

TEST(RowFollower, AFillerThatGivesUpLeavesTheRowsBeyondUntouched)
{
    WorkedRows worked;
    {
        RowFollower follower(worked.work());
        follower.rowsReady(64);
    }
    const int32_t end = worked.contiguousEnd();
    EXPECT_GE(end, 0);
    EXPECT_LE(end, 64);
}

}  // namespace
