#include "process/ending_deadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Far longer than releasing the window and the library ever takes, short
// enough that a session ending waits for nothing.
constexpr std::chrono::seconds kEndingGrace{5};

// Made once and never destroyed: the watcher still waits on it while the
// process exits.
struct EndingWatch {
    std::mutex lock;
    std::condition_variable changed;
    bool deadlineSet = false;
    std::chrono::steady_clock::time_point deadline;
    int status = 0;
};

EndingWatch& endingWatch()
{
    static EndingWatch* const watch = new EndingWatch;
    return *watch;
}

// Sleeps until a deadline is set, then until it passes or is lifted; a
// deadline set again meanwhile is the one waited for.
void watchTheEnding()
{
    EndingWatch& watch = endingWatch();
    std::unique_lock<std::mutex> hold(watch.lock);
    for (;;) {
        watch.changed.wait(hold, [&] { return watch.deadlineSet; });
        if (!watch.changed.wait_until(hold, watch.deadline, [&] { return !watch.deadlineSet; })) {
            std::_Exit(watch.status);
        }
    }
}

}  // namespace

bool startEndingWatch()
{
    endingWatch();
    try {
        std::thread(watchTheEnding).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void setEndingDeadline(int status)
{
    EndingWatch& watch = endingWatch();
    const std::lock_guard<std::mutex> hold(watch.lock);
    watch.deadlineSet = true;
    watch.deadline = std::chrono::steady_clock::now() + kEndingGrace;
    watch.status = status;
    watch.changed.notify_all();
}

void liftEndingDeadline()
{
    EndingWatch& watch = endingWatch();
    const std::lock_guard<std::mutex> hold(watch.lock);
    watch.deadlineSet = false;
    watch.changed.notify_all();
}

void waitForTheEnding(int status)
{
    std::this_thread::sleep_for(kEndingGrace);
    std::_Exit(status);
}
