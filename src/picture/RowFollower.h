#pragma once
// Work on a picture's rows done on a thread of its own, close behind the
// decoder that fills them: on a machine of two or more cores the work then
// adds next to nothing to the time the decode takes.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace picture {

class RowFollower {
public:
    // work(begin, end) is called for rows [begin, end) in order, each row once.
    using Work = std::function<void(int32_t begin, int32_t end)>;

    explicit RowFollower(Work work);
    // Without finish(), as when the decode failed: stops after the rows in hand.
    ~RowFollower();
    RowFollower(const RowFollower&) = delete;
    RowFollower& operator=(const RowFollower&) = delete;

    // Rows [0, rows) are filled.
    void rowsReady(int32_t rows);
    // Returns when every row made ready has been worked.
    void finish();

private:
    void follow();
    void stop();

    Work work_;
    std::mutex mutex_;
    std::condition_variable readyChanged_;
    int32_t ready_ = 0;
    int32_t worked_ = 0;  // only when no thread could be had
    bool ending_ = false;
    bool abandoned_ = false;
    std::optional<std::thread> thread_;
};

}  // namespace picture
