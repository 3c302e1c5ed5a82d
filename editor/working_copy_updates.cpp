#include "editor/working_copy_updates.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

std::mutex updatesLock;
std::condition_variable gridNoted;  // the writer waits on it
std::thread writer;
bool writerRuns = false;
bool stopping = false;
// The grid noted last, and how many changes were noted and written; a
// version whose writing failed counts as written, and is tried again with
// the next change.
LevelGrid notedGrid;
std::uint64_t notedVersion = 0;
std::uint64_t writtenVersion = 0;
bool lastWriteFailed = false;
// The writer's alone while it runs; the caller's once it has stopped.
WorkingCopy workingCopy;

bool sameTypes(const LevelGrid& one, const LevelGrid& other)
{
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            if (cellAt(one, column, row).type != cellAt(other, column, row).type) return false;
        }
    }
    return true;
}

// Writes the newest grid whenever there is one not written yet; only the
// newest counts, so changes that come faster than the disk takes them are
// written together.
void writeVersions()
{
    std::unique_lock<std::mutex> hold(updatesLock);
    for (;;) {
        gridNoted.wait(hold, [] { return stopping || writtenVersion != notedVersion; });
        if (writtenVersion == notedVersion) return;  // stopping, everything written
        const std::uint64_t version = notedVersion;
        const LevelGrid grid = notedGrid;
        hold.unlock();
        const bool written = updateWorkingCopy(workingCopy, grid);
        hold.lock();
        writtenVersion = version;
        lastWriteFailed = !written;
    }
}

}  // namespace

bool startWorkingCopyUpdates(const std::string& levelPath, const LevelGrid& grid)
{
    const std::lock_guard<std::mutex> hold(updatesLock);
    prepareWorkingCopy(workingCopy, levelPath);
    notedGrid = grid;
    try {
        writer = std::thread(writeVersions);
    } catch (const std::system_error&) {
        return false;
    }
    writerRuns = true;
    return true;
}

void noteGridForWorkingCopy(const LevelGrid& grid)
{
    const std::lock_guard<std::mutex> hold(updatesLock);
    if (!writerRuns || stopping || sameTypes(notedGrid, grid)) return;
    notedGrid = grid;
    ++notedVersion;
    gridNoted.notify_one();
}

WorkingCopy& finishWorkingCopyUpdates(const LevelGrid& grid)
{
    {
        const std::lock_guard<std::mutex> hold(updatesLock);
        if (!writerRuns) return workingCopy;
        // The last frame's change, or a version that failed, is written now.
        if (!sameTypes(notedGrid, grid) || lastWriteFailed) {
            notedGrid = grid;
            ++notedVersion;
        }
        stopping = true;
        gridNoted.notify_one();
    }
    writer.join();
    writerRuns = false;
    return workingCopy;
}
