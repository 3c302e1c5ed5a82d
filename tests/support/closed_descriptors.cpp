/*
 * Takes the place of close, passes each call on and counts the EBADF failures in an atomic.
 */
#include "closed_descriptors.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<long> count{0};

}  // namespace

void startCountingBadCloses()
{
    count.store(0);
}

long badCloses()
{
    return count.load();
}

// The program's close, in front of the system's.
extern "C" int close(int fd)
{
    using Close = int (*)(int);
    // RTLD_NEXT skips this definition; calling close by name would recurse.
    static const Close systemClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "close"));
    const int result = systemClose(fd);
    if (result != 0 && errno == EBADF) count.fetch_add(1);
    return result;
}
