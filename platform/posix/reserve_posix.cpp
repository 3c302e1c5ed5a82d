// Descriptors on POSIX systems: a process may hold only so many
// (`ulimit -n`), and the save and the message box each need a few.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "platform/reserve.h"

namespace sys {

namespace {

// A save opens the level, its folder, its lock, a temporary file and a
// stream, and as many again for NAME~ and a recovery copy.
constexpr int kReservedDescriptors = 16;
// The toolkit's connection to the display, its wake-up pipes, its fonts.
constexpr int kMessageBoxDescriptors = 16;

int reservedDescriptors[kReservedDescriptors];
int reservedCount = 0;
std::atomic<int> statusOnAbort{1};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

extern "C" void endWithStatus(int)
{
    _exit(statusOnAbort.load());
}

}  // namespace

void setAsideDescriptors()
{
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0) return;
    reservedDescriptors[reservedCount++] = null;
    while (reservedCount < kReservedDescriptors) {
        const int copy = fcntl(null, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) break;
        reservedDescriptors[reservedCount++] = copy;
    }
}

void releaseDescriptors()
{
    while (reservedCount > 0) close(reservedDescriptors[--reservedCount]);
}

// Counted by taking them, then given back at once.
bool descriptorsFreeForMessageBox()
{
    int taken[kMessageBoxDescriptors];
    int count = 0;
    while (count < kMessageBoxDescriptors) {
        const int copy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) break;
        taken[count++] = copy;
    }
    const bool enough = count == kMessageBoxDescriptors;
    while (count > 0) close(taken[--count]);
    return enough;
}

// GLib ends the process with SIGTRAP or SIGABRT when it can't get memory or
// a pipe.
void endWithStatusOnAbort(int status)
{
    statusOnAbort.store(status);
    struct sigaction action = {};
    action.sa_handler = endWithStatus;
    sigemptyset(&action.sa_mask);
    sigaction(SIGABRT, &action, nullptr);
    sigaction(SIGTRAP, &action, nullptr);
}

}  // namespace sys
