#include "process/thread_room.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/system_threads.h"

namespace {

struct HeldRoom {
    std::thread thread;
    long number = 0;
};

// Made once and never destroyed: a held thread may still wait on it while
// the process exits.
struct ThreadRoom {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<long> toEnd;  // the numbers of the held threads to end now
    std::vector<HeldRoom> held;
};

ThreadRoom& threadRoom()
{
    static ThreadRoom* const room = new ThreadRoom;
    return *room;
}

// A held thread: says its number, then waits until it is the one to end.
void holdRoom(long* number, bool* numbered)
{
    ThreadRoom& room = threadRoom();
    const long mine = sys::systemThreadNumber();
    std::unique_lock<std::mutex> hold(room.lock);
    // The maker waits for these, and they are gone once it has them.
    *number = mine;
    *numbered = true;
    room.changed.notify_all();
    room.changed.wait(hold, [&] {
        return std::find(room.toEnd.begin(), room.toEnd.end(), mine) != room.toEnd.end();
    });
}

// Makes one held thread, having learnt its number. False if it can't be
// made.
bool makeHeldRoom(HeldRoom& made)
{
    ThreadRoom& room = threadRoom();
    bool numbered = false;
    try {
        made.thread = std::thread(holdRoom, &made.number, &numbered);
    } catch (const std::system_error&) {
        return false;
    }
    std::unique_lock<std::mutex> hold(room.lock);
    room.changed.wait(hold, [&] { return numbered; });
    return true;
}

// Ends the last `count` held threads (all at once: each takes a moment to
// go) and waits until the system has let go of them.
void endHeldRooms(std::size_t count)
{
    ThreadRoom& room = threadRoom();
    std::vector<HeldRoom>& held = room.held;
    const auto first = held.end() - static_cast<std::ptrdiff_t>(std::min(count, held.size()));
    {
        const std::lock_guard<std::mutex> hold(room.lock);
        for (auto ending = first; ending != held.end(); ++ending) {
            room.toEnd.push_back(ending->number);
        }
        room.changed.notify_all();
    }
    for (auto ending = first; ending != held.end(); ++ending) ending->thread.join();
    held.erase(first, held.end());
    const std::lock_guard<std::mutex> hold(room.lock);
    sys::waitUntilThreadsAreGone(room.toEnd);
    room.toEnd.clear();
}

}  // namespace

int driverThreads(unsigned processors)
{
    // The software driver counts no more than 32 processors; an unknown
    // count is taken as many.
    constexpr unsigned kMostCounted = 32;
    constexpr int kDriversOwn = 4;  // its shader cache's, its queues'
    const unsigned counted =
        processors == 0 ? kMostCounted / 2 : std::min(processors, kMostCounted);
    return static_cast<int>(counted) + kDriversOwn;
}

bool holdThreadRoom(int count)
{
    std::vector<HeldRoom>& held = threadRoom().held;
    held.reserve(held.size() + static_cast<std::size_t>(count));
    for (int made = 0; made < count; ++made) {
        HeldRoom room;
        if (!makeHeldRoom(room)) {
            letGoOfAllThreadRoom();
            return false;
        }
        held.push_back(std::move(room));
    }
    return true;
}

void letGoOfThreadRoom(int count)
{
    endHeldRooms(static_cast<std::size_t>(count));
}

void letGoOfAllThreadRoom()
{
    endHeldRooms(threadRoom().held.size());
}

bool roomForThread()
{
    if (!threadRoom().held.empty()) {
        letGoOfThreadRoom();
        return true;
    }
    // A thread of its own, held and let go of at once.
    if (!holdThreadRoom(1)) return false;
    letGoOfAllThreadRoom();
    return true;
}
