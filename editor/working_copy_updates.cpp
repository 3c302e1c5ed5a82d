#include "editor/working_copy_updates.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "editor/session.h"
#include "rules/working_copy_pace.h"
#include "save/save_file.h"
#include "save/working_copy.h"

namespace {

// How long the save at quit waits for the working copy to take the last
// change: far longer than any disk that works takes, short enough that a
// folder on a hung network disk doesn't keep the level from being saved.
constexpr std::chrono::seconds kWritePatience{5};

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

bool writeGridToWorkingCopy(WorkingCopy& copy, const LevelGrid& grid)
{
    try {
        return updateWorkingCopy(copy, grid);
    } catch (const std::bad_alloc&) {
        return false;  // out of memory: the save at quit tries again
    }
}

// Writes the newest grid, outside the lock, so that frames keep handing
// changes over meanwhile. A new file's name (the first version, or one in
// another folder) was synced with it.
void writeNewestVersion(WorkingCopyHandOff& state, std::unique_lock<std::mutex>& hold)
{
    versionStarted(state.pace, secondsNow());
    const LevelGrid grid = state.handedOverGrid;
    const std::string pathBefore = state.copy.path;
    hold.unlock();
    const bool written = writeGridToWorkingCopy(state.copy, grid);
    hold.lock();
    state.lastWriteFailed = !written;
    versionFinished(state.pace, written, state.copy.path != pathBefore);
}

void syncNewestName(WorkingCopyHandOff& state, std::unique_lock<std::mutex>& hold)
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
    WorkingCopyHandOff& state = session().handOff;
    std::unique_lock<std::mutex> hold(state.lock);
    for (;;) {
        const WriterPlan plan = planWriting(state.pace, secondsNow());
        switch (plan.step) {
        case WriterStep::waitForChange: state.gridHandedOver.wait(hold); break;
        case WriterStep::waitUntil: state.gridHandedOver.wait_until(hold, timeAt(plan.at)); break;
        case WriterStep::writeVersion: writeNewestVersion(state, hold); break;
        case WriterStep::syncName: syncNewestName(state, hold); break;
        case WriterStep::stop:
            state.stopped = true;
            state.writerStopped.notify_all();
            return;
        }
    }
}

}  // namespace

void prepareWorkingCopyUpdates(const LevelIdentity& level, const LevelGrid& grid,
                               EarlierWork& takenOver)
{
    WorkingCopyHandOff& state = session().handOff;
    const std::lock_guard<std::mutex> hold(state.lock);
    prepareWorkingCopy(state.copy, level);
    if (!takenOver.path.empty()) takeOverEarlierWork(state.copy, takenOver);
    state.handedOverGrid = grid;
}

bool startWorkingCopyWriter()
{
    WorkingCopyHandOff& state = session().handOff;
    const std::lock_guard<std::mutex> hold(state.lock);
    if (state.finished) return true;  // the final save came first: nothing left to write
    try {
        state.writer = std::thread(writeVersions);
    } catch (const std::system_error&) {
        return false;
    }
    state.writerRuns = true;
    return true;
}

void handOverChangedGrid(const LevelGrid& grid)
{
    WorkingCopyHandOff& state = session().handOff;
    const std::lock_guard<std::mutex> hold(state.lock);
    if (!state.writerRuns || state.pace.stopping) return;
    state.handedOverGrid = grid;
    const bool writerIdle = !state.pace.versionWaiting;
    changeNoted(state.pace, secondsNow());
    // A writer that waits for its moment needs no word of a change: it
    // writes the newest grid then anyway.
    if (writerIdle) state.gridHandedOver.notify_one();
}

WorkingCopy* finishWorkingCopyUpdates(const LevelGrid& grid)
{
    WorkingCopyHandOff& state = session().handOff;
    std::unique_lock<std::mutex> hold(state.lock);
    state.finished = true;
    if (!state.writerRuns) return &state.copy;
    // A change the event loop made but had not handed over yet (this save
    // may come from another thread, between a frame's keys and its
    // hand-off), or a version that failed, is written now.
    if (!sameTypes(state.handedOverGrid, grid) || state.lastWriteFailed) {
        state.handedOverGrid = grid;
        changeNoted(state.pace, secondsNow());
    }
    state.pace.stopping = true;
    state.gridHandedOver.notify_one();
    const bool stopped =
        state.writerStopped.wait_for(hold, kWritePatience, [&] { return state.stopped; });
    state.writerRuns = false;
    hold.unlock();
    if (!stopped) {
        state.writer.detach();  // it hangs in the disk: the save goes on without it
        return nullptr;
    }
    state.writer.join();
    return &state.copy;
}
