// Threads as Linux counts them against the user's limit of processes: each
// is a task of the process until the system has let go of it, which is a
// moment after the thread was joined.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/system_threads.h"

namespace sys {

namespace {

// Far longer than a system takes to let go of an ended thread (a tracer,
// such as strace, may hold ended threads until it looks at them); a
// system that keeps no task list (no /proc) is never waited for.
constexpr std::chrono::milliseconds kLongestWait{500};
constexpr std::chrono::milliseconds kLookAgain{1};

bool isTask(long number)
{
    const std::string task = "/proc/self/task/" + std::to_string(number);
    struct stat status = {};
    return stat(task.c_str(), &status) == 0;
}

}  // namespace

long systemThreadNumber()
{
    return static_cast<long>(syscall(SYS_gettid));
}

void waitUntilThreadsAreGone(const std::vector<long>& numbers)
{
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    for (const long number : numbers) {
        while (isTask(number) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(kLookAgain);
        }
    }
}

}  // namespace sys
