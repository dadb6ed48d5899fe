#pragma once
// Root may write any file, whatever its mode; a test of what an ordinary
// user may not do runs its call as nobody when the tests run as root. Only
// the effective ids change, so the scope gives root back at its end.
#include <unistd.h>

#include <gtest/gtest.h>

namespace testsupport {

inline constexpr uid_t nobody = 65534;

class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        if (::geteuid() != 0)
            return;
        dropped_ = ::setegid(nobody) == 0 && ::seteuid(nobody) == 0;
        EXPECT_TRUE(dropped_) << "cannot act as nobody";
    }
    ~AsOrdinaryUser()
    {
        if (dropped_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            ADD_FAILURE() << "cannot act as root again";
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool dropped_ = false;
};

}  // namespace testsupport
