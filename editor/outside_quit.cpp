// The state of quit requests from outside, shared by every system: set from
// a signal or console handler, read by the event loop.
#include "editor/outside_quit.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> quitRequested{false};
std::atomic<bool> endAtOnce{false};
std::atomic<int> endingStatus{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "used from a signal handler");

}  // namespace

void noteOutsideQuit()
{
    quitRequested.store(true);
    if (endAtOnce.load()) std::_Exit(endingStatus.load());
}

bool outsideQuitRequested()
{
    return quitRequested.load();
}

void setEndingStatus(int status)
{
    endingStatus.store(status);
}

void endAtOnceOnOutsideQuit()
{
    endAtOnce.store(true);
    if (quitRequested.load()) std::_Exit(endingStatus.load());
}

void stopEndingAtOnceOnOutsideQuit()
{
    endAtOnce.store(false);
}
