#include "editor/working_copy_updates.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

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
    bool stopping = false;
    bool stopped = false;
    // The grid noted last, and how many changes were noted and written; a
    // version whose writing failed counts as written, and is tried again
    // with the next change.
    LevelGrid notedGrid;
    std::uint64_t notedVersion = 0;
    std::uint64_t writtenVersion = 0;
    bool lastWriteFailed = false;
    // The writer's alone while it runs; the caller's once it has stopped.
    WorkingCopy copy;
};

WorkingCopyUpdates& updates()
{
    static WorkingCopyUpdates* const made = new WorkingCopyUpdates;
    return *made;
}

bool writeVersion(WorkingCopy& copy, const LevelGrid& grid)
{
    try {
        return updateWorkingCopy(copy, grid);
    } catch (const std::bad_alloc&) {
        return false;  // out of memory: the save at quit tries again
    }
}

// Writes the newest grid whenever there is one not written yet; only the
// newest counts, so changes that come faster than the disk takes them are
// written together.
void writeVersions()
{
    WorkingCopyUpdates& state = updates();
    std::unique_lock<std::mutex> hold(state.lock);
    for (;;) {
        state.gridNoted.wait(
            hold, [&] { return state.stopping || state.writtenVersion != state.notedVersion; });
        if (state.writtenVersion == state.notedVersion) break;  // stopping, everything written
        const std::uint64_t version = state.notedVersion;
        const LevelGrid grid = state.notedGrid;
        hold.unlock();
        const bool written = writeVersion(state.copy, grid);
        hold.lock();
        state.writtenVersion = version;
        state.lastWriteFailed = !written;
    }
    state.stopped = true;
    state.written.notify_all();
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
    if (!state.writerRuns || state.stopping || sameTypes(state.notedGrid, grid)) return;
    state.notedGrid = grid;
    ++state.notedVersion;
    state.gridNoted.notify_one();
}

WorkingCopy* finishWorkingCopyUpdates(const LevelGrid& grid)
{
    WorkingCopyUpdates& state = updates();
    std::unique_lock<std::mutex> hold(state.lock);
    if (!state.writerRuns) return &state.copy;
    // The last frame's change, or a version that failed, is written now.
    if (!sameTypes(state.notedGrid, grid) || state.lastWriteFailed) {
        state.notedGrid = grid;
        ++state.notedVersion;
    }
    state.stopping = true;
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
