#pragma once
// Only one Pictrim runs per user: the first instance holds an exclusive
// lock on a per-user file for as long as its process lives. The kernel drops
// the lock when the process ends, however it ends, so no stale lock remains.
#include <string>
#include <vector>

namespace platform {

class InstanceGuard {
public:
    InstanceGuard() = default;
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // True when this process now holds the lock; false when another instance
    // holds it, or when no lock file of the user's own could be made (then
    // failure() says why).
    bool acquire();
    // Empty unless acquire() failed for another reason than a running instance.
    const std::string& failure() const { return failure_; }
    // The lock file held, once acquired.
    const std::string& heldPath() const { return heldPath_; }
    // The lock file another instance was found holding, when acquire() failed
    // for that.
    const std::string& runningInstancePath() const { return runningInstancePath_; }

    // $XDG_RUNTIME_DIR/PICTRIMLUMO, else PICTRIMLUMO-<uid> in the temporary folder.
    static std::string lockPath();
    // Where the lock goes when that name is not a file of the user's own (another
    // user made it, or a link, or the folder is missing): a folder of the
    // user's own, in their cache folder.
    static std::string privateLockPath();

private:
    enum class Outcome { Held, HeldElsewhere, Unusable };
    Outcome tryLock(const std::string& path, std::string& why);

    int fd_ = -1;
    std::string failure_;
    std::string heldPath_;
    std::string runningInstancePath_;
};

}  // namespace platform
