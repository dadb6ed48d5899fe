#pragma once
// Only one Pictrim runs per user: the first instance holds an exclusive
// lock on a per-user file for as long as its process lives. The kernel drops
// the lock when the process ends, however it ends, so no stale lock remains.
#include <string>

namespace platform {

class InstanceGuard {
public:
    InstanceGuard() = default;
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // True when this process now holds the lock; false when another instance
    // holds it or the lock file cannot be made.
    bool acquire();

    // $XDG_RUNTIME_DIR/PICTRIMLUMO, else PICTRIMLUMO-<uid> in the temporary folder.
    static std::string lockPath();

private:
    int fd_ = -1;
};

}  // namespace platform
