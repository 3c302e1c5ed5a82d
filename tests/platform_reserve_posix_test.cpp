// The descriptors set aside for the quit, in a real process at its limit of
// descriptors: all of them come back for the save, and the message box is
// only tried with room for its toolkit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "child_step.h"
#include "platform/reserve.h"

namespace {

constexpr rlim_t kDescriptorLimit = 64;
constexpr int kSetAside = 16;  // what a save, NAME~ and a recovery copy take at most

// Takes every descriptor left; returns them.
std::vector<int> takeAllLeft()
{
    std::vector<int> taken;
    for (int fd = dup(STDIN_FILENO); fd >= 0; fd = dup(STDIN_FILENO)) taken.push_back(fd);
    return taken;
}

void giveBack(std::vector<int>& taken)
{
    for (const int fd : taken) close(fd);
    taken.clear();
}

}  // namespace

TEST(PlatformReserve, TheDescriptorsSetAsideAllComeBackAndTheBoxNeedsRoom)
{
    EXPECT_TRUE(runInChildProcess(
        [] {
            sys::setAsideDescriptors();
            std::vector<int> others = takeAllLeft();
            const bool noBoxWhenFull = !sys::descriptorsFreeForMessageBox();
            close(others.back());
            others.pop_back();
            const bool noBoxWithOneFree = !sys::descriptorsFreeForMessageBox();
            sys::releaseDescriptors();
            std::vector<int> freed = takeAllLeft();
            const bool allBack = freed.size() == kSetAside + 1;  // and the one closed
            giveBack(freed);
            const bool boxWithRoom = sys::descriptorsFreeForMessageBox();
            giveBack(others);
            return noBoxWhenFull && noBoxWithOneFree && allBack && boxWithRoom;
        },
        [] {
            const rlimit limit{kDescriptorLimit, kDescriptorLimit};
            return setrlimit(RLIMIT_NOFILE, &limit) == 0;
        }));
}
