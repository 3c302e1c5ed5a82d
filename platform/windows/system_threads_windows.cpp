// Windows sets no limit on a user's threads that a joined thread would
// still count against: nothing to wait for.
#include <windows.h>

#include "platform/system_threads.h"

namespace sys {

long systemThreadNumber()
{
    return static_cast<long>(GetCurrentThreadId());
}

void waitUntilThreadsAreGone(const std::vector<long>&) {}

}  // namespace sys
