// A new system gives: each thread's number as it counts threads against a
// user's limit, and a wait until threads that were joined no longer count
// (Linux: /proc/self/task). Until then a thread's number is the standard
// library's name of it, and a joined thread is taken as gone.
#include <functional>
#include <thread>

#include "platform/system_threads.h"

namespace sys {

long systemThreadNumber()
{
    return static_cast<long>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

void waitUntilThreadsAreGone(const std::vector<long>&) {}

}  // namespace sys
