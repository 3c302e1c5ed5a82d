#include "editor/final_save.h"

#include <cstdlib>
#include <new>

#include "process/quit_reserve.h"
#include "process/recovery_notices.h"
#include "process/standard_streams.h"
#include "editor/working_copy_updates.h"
#include "rules/shown_path.h"
#include "save/file_names.h"

namespace {

std::mutex saveLock;
std::string levelPath;
LevelGrid* levelGrid = nullptr;
LevelSave levelSave;
bool saveMade = false;
FinalSave outcome;

// The longest message a failed save gives: the level's path and the
// copy's, each as long as a path may be, and the words around them. Its
// room is set aside when the session starts, so that the message can be
// made when memory has run out.
constexpr std::size_t kLongestFailureMessage = 3 * 4096 * kShownBytesPerByte + 256;

void setFailureMessage(SessionSaveResult result, const std::string& workPath)
{
    std::string& message = outcome.failureMessage;
    message.assign("Failed to save level file \"");
    appendShownPath(message, levelPath);
    message.append("\"! ");
    if (result == SessionSaveResult::notSaved) {
        message.append("The level was not saved.");
        return;
    }
    message.append(result == SessionSaveResult::recovered
                       ? "The level was kept in \""
                       : "Its last changes could not be kept; the work before them is in \"");
    appendShownPath(message, workPath);
    message.append("\".");
}

// Before the save may wait for anything (another save's lock, a slow disk),
// the working copy holds every change. Every copy is made before anything
// is said about it or the save: saying can fail, or hang on a stream
// nobody reads, and must never cost a copy.
void saveLevel()
{
    releaseForQuit();
    // A working copy whose writer hangs in its disk is left alone.
    WorkingCopy* const finished = finishWorkingCopyUpdates(*levelGrid);
    WorkingCopy none;
    WorkingCopy& workingCopy = finished != nullptr ? *finished : none;
    levelSave.keptCopyPath.clear();
    // Room for the copy's path, taken while the reserve is there.
    std::string recoveryCopyPath;
    recoveryCopyPath.reserve(kLongestFailureMessage);
    const SessionSaveResult result =
        saveLevelOrRecoverTheWork(levelPath, *levelGrid, levelSave, workingCopy, recoveryCopyPath);
    // A level that already holds the work has lost nothing.
    const bool saved =
        result == SessionSaveResult::saved || result == SessionSaveResult::alreadyHeld;
    outcome.status = saved ? kStatusSaved : kStatusNotSaved;
    if (!saved) setFailureMessage(result, recoveryCopyPath);
    try {
        tellOfKeptCopy(levelPath, levelSave);
        if (result == SessionSaveResult::alreadyHeld) {
            sayOnStandardError("The level file \"" + shownPath(levelPath) +
                               "\" could not be written, but it already holds the work.");
        }
    } catch (const std::bad_alloc&) {
        // Where the earlier contents went can't be said; they are kept.
    }
    tellOfRefusedRecoveryFolders();
    if (!saved) sayOnStandardError(outcome.failureMessage);
}

}  // namespace

void tellOfKeptCopy(const std::string& path, const LevelSave& save)
{
    const std::string kept = "\" were kept in \"";
    if (!save.oldContentsCopyPath.empty()) {
        sayOnStandardError("The earlier contents of \"" + shownPath(path) + kept +
                           shownPath(save.oldContentsCopyPath) + "\".");
    }
    if (!save.olderKeptCopyPath.empty()) {
        sayOnStandardError(
            "The earlier contents of \"" +
            shownPath(pathInFolder(folderOf(path), earlierContentsName(fileNameOf(path)))) + kept +
            shownPath(save.olderKeptCopyPath) + "\".");
    }
    if (!save.keptCopyPath.empty()) {
        sayOnStandardError("The earlier contents of \"" + shownPath(path) + kept +
                           shownPath(save.keptCopyPath) + "\".");
    }
}

void prepareFinalSave(const std::string& path, LevelGrid& grid, const ExpectedFile& expected,
                      EarlierWork& takenOver)
{
    const std::lock_guard<std::mutex> hold(saveLock);
    levelPath = path;
    levelGrid = &grid;
    levelSave.expected = expected;
    outcome.failureMessage.reserve(kLongestFailureMessage);
    startWorkingCopyUpdates(path, grid, takenOver);
}

std::mutex& finalSaveLock()
{
    return saveLock;
}

const FinalSave& saveLevelOnce()
{
    const std::lock_guard<std::mutex> hold(saveLock);
    if (!saveMade) {
        saveLevel();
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
