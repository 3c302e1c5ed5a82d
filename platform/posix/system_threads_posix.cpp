// POSIX numbers no thread the way the system counts it, and keeps no list
// of them to look at: each thread gets a number of the process's own, and
// an ended thread is taken as gone once it is joined.
#include <atomic>

#include "platform/system_threads.h"

namespace sys {

long systemThreadNumber()
{
    static std::atomic<long> lastNumber{0};
    thread_local const long number = ++lastNumber;
    return number;
}

void waitUntilThreadsAreGone(const std::vector<long>&) {}

}  // namespace sys
