#include "editor/working_copy_updates.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "rules/working_copy_pace.h"
#include "save/save_file.h"

namespace {

// How long the save at quit waits for the working copy to take the last
// change: far longer than any disk that works takes, short enough that a
// folder on a hung network disk doesn't keep the level from being saved.
constexpr std::chrono::seconds kWritePatience{5};

// Made once and never destroyed: a writer that hangs in the disk is let go
// of, and may still hold on to these while the process exits.
struct WorkingCopyUpdates {
    std::mutex lock;
    std::condition_variable gridNoted;  // the writer waits on it
    std::condition_variable written;    // the save at quit waits on it
    std::thread writer;
    bool writerRuns = false;
    bool stopped = false;
    // The grid noted last, and when the writer writes it and syncs its
    // name (the pace's `stopping` is the quit's request).
    LevelGrid notedGrid;
    WritingPace pace;
    // A version whose writing failed is tried again with the next change,
    // or at the quit.
    bool lastWriteFailed = false;
    // The writer's alone while it runs; the caller's once it has stopped.
    WorkingCopy copy;
};

WorkingCopyUpdates& updates()
{
    static WorkingCopyUpdates* const made = new WorkingCopyUpdates;
    return *made;
}

using Clock = std::chrono::steady_clock;

double secondsNow()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

Clock::time_point timeAt(double seconds)
{
    return Clock::time_point(
        std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(seconds)));
}

bool writeVersion(WorkingCopy& copy, const LevelGrid& grid)
{
    try {
        return updateWorkingCopy(copy, grid);
    } catch (const std::bad_alloc&) {
        return false;  // out of memory: the save at quit tries again
    }
}

// Writes the newest grid, outside the lock, so that frames keep noting
// changes meanwhile. A new file's name (the first version, or one in
// another folder) was synced with it.
void writeNewestVersion(WorkingCopyUpdates& state, std::unique_lock<std::mutex>& hold)
{
    versionStarted(state.pace, secondsNow());
    const LevelGrid grid = state.notedGrid;
    const std::string pathBefore = state.copy.path;
    hold.unlock();
    const bool written = writeVersion(state.copy, grid);
    hold.lock();
    state.lastWriteFailed = !written;
    versionFinished(state.pace, written, state.copy.path != pathBefore);
}

void syncNewestName(WorkingCopyUpdates& state, std::unique_lock<std::mutex>& hold)
{
    const std::string path = state.copy.path;
    hold.unlock();
    syncFileName(path);
    hold.lock();
    nameSynced(state.pace);
}

// Writes at the pace the rules give: the first change after a quiet moment
// at once, then the newest grid a second apart, and its name synced once
// the changes stop. Between those moments it waits on the condition
// variable, until the moment or a change; with nothing left to do it waits
// for a change alone, with no time set, so an editor left alone never
// wakes it.
void writeVersions()
{
    WorkingCopyUpdates& state = updates();
    std::unique_lock<std::mutex> hold(state.lock);
    for (;;) {
        const WriterPlan plan = planWriting(state.pace, secondsNow());
        switch (plan.step) {
        case WriterStep::waitForChange: state.gridNoted.wait(hold); break;
        case WriterStep::waitUntil: state.gridNoted.wait_until(hold, timeAt(plan.at)); break;
        case WriterStep::writeVersion: writeNewestVersion(state, hold); break;
        case WriterStep::syncName: syncNewestName(state, hold); break;
        case WriterStep::stop:
            state.stopped = true;
            state.written.notify_all();
            return;
        }
    }
}

}  // namespace

bool startWorkingCopyUpdates(const std::string& levelPath, const LevelGrid& grid,
                             EarlierWork& takenOver)
{
    WorkingCopyUpdates& state = updates();
    const std::lock_guard<std::mutex> hold(state.lock);
    prepareWorkingCopy(state.copy, levelPath);
    if (!takenOver.path.empty()) takeOverEarlierWork(state.copy, takenOver);
    state.notedGrid = grid;
    try {
        state.writer = std::thread(writeVersions);
    } catch (const std::system_error&) {
        return false;
    }
    state.writerRuns = true;
    return true;
}

void noteGridForWorkingCopy(const LevelGrid& grid)
{
    WorkingCopyUpdates& state = updates();
    const std::lock_guard<std::mutex> hold(state.lock);
    if (!state.writerRuns || state.pace.stopping || sameTypes(state.notedGrid, grid)) return;
    state.notedGrid = grid;
    const bool writerIdle = !state.pace.versionWaiting;
    changeNoted(state.pace, secondsNow());
    // A writer that waits for its moment needs no word of a change: it
    // writes the newest grid then anyway.
    if (writerIdle) state.gridNoted.notify_one();
}

WorkingCopy* finishWorkingCopyUpdates(const LevelGrid& grid)
{
    WorkingCopyUpdates& state = updates();
    std::unique_lock<std::mutex> hold(state.lock);
    if (!state.writerRuns) return &state.copy;
    // The last frame's change, or a version that failed, is written now.
    if (!sameTypes(state.notedGrid, grid) || state.lastWriteFailed) {
        state.notedGrid = grid;
        changeNoted(state.pace, secondsNow());
    }
    state.pace.stopping = true;
    state.gridNoted.notify_one();
    const bool stopped =
        state.written.wait_for(hold, kWritePatience, [&] { return state.stopped; });
    hold.unlock();
    state.writerRuns = false;
    if (!stopped) {
        state.writer.detach();  // it hangs in the disk: the save goes on without it
        return nullptr;
    }
    state.writer.join();
    return &state.copy;
}
