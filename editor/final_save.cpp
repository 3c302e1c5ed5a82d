#include "editor/final_save.h"

#include <cstdlib>

#include "editor/standard_streams.h"
#include "level/file_names.h"
#include "level/recovery_copy.h"

namespace {

std::mutex saveLock;
std::string levelPath;
LevelGrid* levelGrid = nullptr;
LevelSave levelSave;
bool saveMade = false;
FinalSave outcome;

std::string failureMessage(const std::string& recoveryCopyPath)
{
    const std::string failure = "Failed to save level file \"" + levelPath + "\"! ";
    if (recoveryCopyPath.empty()) return failure + "The level was not saved.";
    return failure + "The level was kept in \"" + recoveryCopyPath + "\".";
}

// Every copy is made before anything is said about it or the save: saying
// can fail, or hang on a stream nobody reads, and must never cost a copy.
FinalSave saveLevel()
{
    FinalSave result;
    levelSave.keptCopyPath.clear();
    const bool saved = writeLevel(levelPath, *levelGrid, &levelSave);
    // The level couldn't be stored where it belongs: the work goes to a copy.
    const std::string recoveryCopyPath = saved ? "" : writeRecoveryCopy(levelPath, *levelGrid);
    tellOfKeptCopy(levelPath, levelSave);
    if (!saved) {
        result.status = kStatusNotSaved;
        result.failureMessage = failureMessage(recoveryCopyPath);
        sayOnStandardError(result.failureMessage);
    }
    return result;
}

}  // namespace

void tellOfKeptCopy(const std::string& path, const LevelSave& save)
{
    const std::string kept = "\" were kept in \"";
    if (!save.oldContentsCopyPath.empty()) {
        sayOnStandardError("The earlier contents of \"" + path + kept + save.oldContentsCopyPath +
                           "\".");
    }
    if (!save.olderKeptCopyPath.empty()) {
        sayOnStandardError("The earlier contents of \"" +
                           pathInFolder(folderOf(path), earlierContentsName(fileNameOf(path))) +
                           kept + save.olderKeptCopyPath + "\".");
    }
    if (!save.keptCopyPath.empty()) {
        sayOnStandardError("The earlier contents of \"" + path + kept + save.keptCopyPath + "\".");
    }
}

void prepareFinalSave(const std::string& path, LevelGrid& grid, const ExpectedFile& expected)
{
    const std::lock_guard<std::mutex> hold(saveLock);
    levelPath = path;
    levelGrid = &grid;
    levelSave.expected = expected;
}

std::mutex& finalSaveLock()
{
    return saveLock;
}

FinalSave saveLevelOnce()
{
    const std::lock_guard<std::mutex> hold(saveLock);
    if (!saveMade) {
        outcome = saveLevel();
        saveMade = true;
    }
    return outcome;
}

void saveLevelAndExitNow()
{
    bool started;
    {
        const std::lock_guard<std::mutex> hold(saveLock);
        started = levelGrid != nullptr;
    }
    std::_Exit(started ? saveLevelOnce().status : kStatusNotStarted);
}
