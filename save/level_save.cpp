// A level's save, top to bottom:
// 1. look: the save file resolves the level's path, takes the save lock,
//    and looks at what is there (save_file.cpp);
// 2. keep: what is there but isn't what the save expects goes to the backup
//    (NAME~; an older backup with other contents to a recovery copy first), and a
//    level that must be written in place has its old contents copied to a
//    recovery copy (kept_copies.cpp);
// 3. replace: the level's text, as the level file's form makes it, goes
//    into the temporary file (or the level itself, in place), which is
//    synced and put in place (save_file.cpp);
// 4. at the end of a session, if the level couldn't be saved: the work goes
//    to a recovery copy (the working copy becomes it where it holds the
//    work); once it is saved, the working copy goes.
#include "save/level_save.h"

#include <new>

#include "save/kept_copies.h"
#include "save/recovery_copy.h"
#include "save/save_file.h"

namespace {

// Every save goes through a save file so that a failure part-way never
// leaves a damaged level where the old one was.
bool writeLevelFile(const std::string& path, const LevelGrid* grid, LevelSave* save)
{
    KeptCopies unreported;
    KeptCopies& kept = save != nullptr ? save->kept : unreported;
    kept = KeptCopies{};
    SaveFile file;
    if (file.begin(path) != FileResult::done) {
        levelStream.setstate(std::ios::failbit);
        return false;
    }
    const FoundLevel found{file.targetPath(), file.targetExisted(), file.oldContentsNeedCopy()};
    if (!keepWhatTheSaveReplaces(found, save != nullptr ? &save->expected : nullptr, kept)) {
        file.cancel();
        levelStream.setstate(std::ios::failbit);
        return false;
    }
    // Text mode: each line ends as the system's text files do (CR LF on
    // Windows), which is what kLevelLineEnd says.
    file.write(levelStream, std::ios::openmode{}, [&](std::ostream& out) {
        writeLevelCells(out, grid, "\n");
        return true;
    });
    return file.commit() == FileResult::done;
}

// A save that runs out of memory part-way fails as a whole: every
// replacement it had begun has thrown its file away on the way out, and the
// stream is closed for the next file.
template <typename Write>
auto failingOnExhaustion(Write write, decltype(write()) failure)
{
    try {
        return write();
    } catch (const std::bad_alloc&) {
        levelStream.close();
        levelStream.setstate(std::ios::failbit);
        return failure;
    }
}

}  // namespace

bool writeBlankLevel(const std::string& path, LevelSave* save)
{
    return failingOnExhaustion([&] { return writeLevelFile(path, nullptr, save); }, false);
}

bool writeLevel(const std::string& path, const LevelGrid& grid, LevelSave* save)
{
    return failingOnExhaustion([&] { return writeLevelFile(path, &grid, save); }, false);
}

namespace {

// The level couldn't be stored where it belongs: the work goes to a
// recovery copy. The working copy, if it holds the work, becomes that copy;
// one a version behind gives way to a new copy, and stays where no new
// copy can be written (the disk full, a limit reached): it is then the
// latest work there is.
SessionSaveResult recoverTheWork(const std::string& path, const LevelGrid& grid,
                                 WorkingCopy& workingCopy, std::string& workPath)
{
    if (workingCopy.current) {
        std::string recovered = turnIntoRecoveryCopy(workingCopy);
        workPath.swap(recovered);
        return SessionSaveResult::recovered;
    }
    std::string recovered = writeRecoveryCopy(path, grid);
    if (!recovered.empty()) {
        removeWorkingCopy(workingCopy);
        workPath.swap(recovered);
        return SessionSaveResult::recovered;
    }
    if (workingCopy.path.empty()) return SessionSaveResult::notSaved;
    workPath = workingCopy.path;
    return SessionSaveResult::earlierVersion;
}

// Whether the grid is what the file held when the save last looked (nothing
// changed, or changed back) and the file, read again, still gives exactly
// that: then a save that couldn't write it loses nothing. (A file written
// in place whose flush failed may give the grid without holding it on
// disk; it held it before.) Only a regular file is read, as at the start.
bool levelFileHolds(const std::string& path, const LevelGrid& grid, const ExpectedFile& expected)
{
    LevelGrid before{};  // blank, as the grid was before the level was read into it
    readLevelText(expected.contents, before);
    if (!expected.exists || !sameTypes(before, grid)) return false;
    LevelGrid onDisk{};
    const bool holds = readLevel(path, onDisk) == LevelReadResult::read && sameTypes(onDisk, grid);
    levelStream.close();
    levelStream.setstate(std::ios::failbit);  // as the failed save left it
    return holds;
}

}  // namespace

SessionSaveResult saveLevelOrRecoverTheWork(const std::string& path, const LevelGrid& grid,
                                            LevelSave& save, WorkingCopy& workingCopy,
                                            std::string& workPath)
{
    bool saved = false;
    try {
        saved = writeLevel(path, grid, &save);
        if (saved || levelFileHolds(path, grid, save.expected)) {
            removeWorkingCopy(workingCopy);
            return saved ? SessionSaveResult::saved : SessionSaveResult::alreadyHeld;
        }
        return recoverTheWork(path, grid, workingCopy, workPath);
    } catch (const std::bad_alloc&) {
        // What could not be finished has been undone; the working copy,
        // where there is one, holds the work.
        if (saved) return SessionSaveResult::saved;
        workPath = workingCopy.path;
        if (workPath.empty()) return SessionSaveResult::notSaved;
        return workingCopy.current ? SessionSaveResult::recovered
                                   : SessionSaveResult::earlierVersion;
    }
}
