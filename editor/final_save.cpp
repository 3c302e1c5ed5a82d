#include "editor/final_save.h"

#include <cstdlib>
#include <new>

#include "editor/session.h"
#include "editor/working_copy_updates.h"
#include "process/ending_deadline.h"
#include "process/outside_quit.h"
#include "process/quit_reserve.h"
#include "process/recovery_notices.h"
#include "process/standard_streams.h"
#include "rules/shown_path.h"
#include "save/file_names.h"

namespace {

// The longest message a failed save gives: the level's path and the
// copy's, each as long as a path may be, and the words around them. Its
// room is set aside when the session starts, so that the message can be
// made when memory has run out.
constexpr std::size_t kLongestFailureMessage = 3 * 4096 * kShownBytesPerByte + 256;

void setFailureMessage(Session& state, SessionSaveResult result, const std::string& workPath)
{
    std::string& message = state.outcome.failureMessage;
    message.assign("Failed to save level file \"");
    appendShownPath(message, state.levelPath);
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

// What the save did, on standard error: where it put the level's former
// contents, and what failed.
void tellOfTheSave(const Session& state, SessionSaveResult result)
{
    try {
        tellOfBackupAndRecoveryCopies(state.levelPath, state.levelSave);
        if (result == SessionSaveResult::alreadyHeld) {
            sayOnStandardError("The level file \"" + shownPath(state.levelPath) +
                               "\" could not be written, but it already holds the work.");
        }
    } catch (const std::bad_alloc&) {
        // Where the former contents went can't be said; they are kept.
    }
    tellOfRefusedRecoveryFolders();
    if (state.outcome.status != kStatusSaved) sayOnStandardError(state.outcome.failureMessage);
}

// Before the save may wait for anything (another save's lock, a slow disk),
// the working copy holds every change. Every copy is made before anything
// is said about it or the save: saying can fail, or hang on a stream
// nobody reads, and must never cost a copy.
void saveLevel(Session& state)
{
    releaseForQuit();
    // A working copy whose writer hangs in its disk is left alone.
    WorkingCopy* const finished = finishWorkingCopyUpdates(state.grid);
    WorkingCopy none;
    WorkingCopy& workingCopy = finished != nullptr ? *finished : none;
    state.levelSave.kept.backupPath.clear();
    // Room for the copy's path, taken while the reserve is there.
    std::string recoveryCopyPath;
    recoveryCopyPath.reserve(kLongestFailureMessage);
    const SessionSaveResult result = saveLevelOrRecoverTheWork(
        state.levelPath, state.grid, state.levelSave, workingCopy, recoveryCopyPath);
    // A level that already holds the work has lost nothing.
    const bool saved =
        result == SessionSaveResult::saved || result == SessionSaveResult::alreadyHeld;
    state.outcome.status = saved ? kStatusSaved : kStatusNotSaved;
    if (!saved) setFailureMessage(state, result, recoveryCopyPath);
    tellOfTheSave(state, result);
}

}  // namespace

void tellOfBackupAndRecoveryCopies(const std::string& path, const LevelSave& save)
{
    const std::string kept = "\" were kept in \"";
    if (!save.kept.recoveryCopyOfLevelPath.empty()) {
        sayOnStandardError("The earlier contents of \"" + shownPath(path) + kept +
                           shownPath(save.kept.recoveryCopyOfLevelPath) + "\".");
    }
    if (!save.kept.recoveryCopyOfBackupPath.empty()) {
        sayOnStandardError("The earlier contents of \"" +
                           shownPath(pathInFolder(folderOf(path), backupName(fileNameOf(path)))) +
                           kept + shownPath(save.kept.recoveryCopyOfBackupPath) + "\".");
    }
    if (!save.kept.backupPath.empty()) {
        sayOnStandardError("The earlier contents of \"" + shownPath(path) + kept +
                           shownPath(save.kept.backupPath) + "\".");
    }
}

void prepareFinalSave(const std::string& path, const ExpectedFile& expected)
{
    Session& state = session();
    const std::lock_guard<std::mutex> hold(state.lock);
    state.levelPath = path;
    state.levelSave.expected = expected;
    state.outcome.failureMessage.reserve(kLongestFailureMessage);
    state.prepared = true;
}

const FinalSave& saveLevelOnce()
{
    Session& state = session();
    const std::lock_guard<std::mutex> hold(state.lock);
    if (!state.saveMade) {
        saveLevel(state);
        state.saveMade = true;
    }
    return state.outcome;
}

namespace {

bool sessionPrepared()
{
    const std::lock_guard<std::mutex> hold(session().lock);
    return session().prepared;
}

}  // namespace

void saveLevelAndExitNow()
{
    std::_Exit(sessionPrepared() ? saveLevelOnce().status : kStatusNotStarted);
}

// The save is made here, before anything else: the system may end the
// process as soon as the handler that called this returns, or the main
// thread may hang. Then the main thread ends the editor as after a quit,
// the window and its drawing context released before the process ends;
// once only a message box waits, it ends at once (outside_quit.h). The
// status is the save's either way.
void saveLevelAndQuit()
{
    if (!sessionPrepared()) std::_Exit(kStatusNotStarted);
    const int status = saveLevelOnce().status;
    setEndingStatus(status);
    requestQuitFromOutside();
    waitForTheEnding(status);
}
