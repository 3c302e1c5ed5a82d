// The level editor's entry: prepares the grid, opens or creates the level,
// runs the editor window, and saves the level when the user quits.
#include <string>

#include "editor/earlier_work.h"
#include "editor/editor_window.h"
#include "editor/final_save.h"
#include "editor/session.h"
#include "editor/working_copy_updates.h"
#include "level/level_grid.h"
#include "platform/process_start.h"
#include "platform/reserve.h"
#include "platform/session_end.h"
#include "process/command_line.h"
#include "process/ending_deadline.h"
#include "process/error_message.h"
#include "process/outside_quit.h"
#include "process/quit_reserve.h"
#include "process/recovery_notices.h"
#include "process/standard_streams.h"
#include "process/usage.h"
#include "rules/editor_state.h"
#include "rules/shown_path.h"
#include "save/level_save.h"
#include "save/working_copy.h"

namespace {

EditorState editorState;

// Reading writes nothing and has nothing to save yet, and a huge file opened
// by mistake can take long: a quit request meanwhile ends the editor at once.
LevelReadResult readLevelOrQuit(const std::string& levelPath, LevelGrid& grid)
{
    endAtOnceOnOutsideQuit();
    const LevelReadResult result = readLevel(levelPath, grid);
    stopEndingAtOnceOnOutsideQuit();
    return result;
}

// Without a path a new blank level is written at once under the default name
// (silently not stored if there is no levels folder); anything else that was
// there is kept as NAME~ first. A path that names no file yet starts a new
// level there; one that can't be read stops the editor. Either way `expected`
// is what the save at quit should find in the file.
bool openLevel(const CommandLine& commandLine, LevelGrid& grid, std::string& levelPath,
               ExpectedFile& expected)
{
    if (!commandLine.hasLevelPath) {
        levelPath = kDefaultLevelPath;
        LevelSave blankStart;
        blankStart.expected = {true, levelText(nullptr)};
        writeBlankLevel(levelPath, &blankStart);
        tellOfBackupAndRecoveryCopies(levelPath, blankStart);
        expected = blankStart.expected;
        return true;
    }
    levelPath = commandLine.levelPath;
    switch (readLevelOrQuit(levelPath, grid)) {
    case LevelReadResult::unreadable:
        showErrorMessage("Failed to read level file \"" + shownPath(levelPath) + "\"!");
        return false;
    case LevelReadResult::missing: expected = {false, ""}; return true;
    case LevelReadResult::read: expected = {true, levelText(&grid)}; return true;
    }
    return false;
}

// Once the level is safe, the editor ends within moments whatever hangs
// in the library; only the message box, which waits for the user, may
// take its time.
void endTheSession(const FinalSave& save)
{
    setEndingStatus(save.status);
    setEndingDeadline(save.status);
    releaseEditor();
    // The save has said what failed on standard error already.
    if (save.status != kStatusSaved && roomForMessageBox()) {
        liftEndingDeadline();
        sys::endWithStatusOnAbort(save.status);
        showMessageBox(save.failureMessage);
        setEndingDeadline(save.status);  // for the library's shutdown at exit
    }
}

// The working copy, the final save, then the writer, in this order, so
// that a save from another thread, which may come as soon as the final
// save is prepared, finds the working copy named. The final save ends them
// in the reverse order: it stops the writer, then saves.
void startTheSession(const LevelIdentity& level, const ExpectedFile& expected,
                     const LevelGrid& grid, EarlierWork& takenOver)
{
    prepareWorkingCopyUpdates(level, grid, takenOver);
    prepareFinalSave(level.levelPath, expected);
    if (!startWorkingCopyWriter()) {
        sayOnStandardError(
            "Failed to create the working copy's thread: the work reaches the "
            "disk only when the level is saved.");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    sys::openClosedStandardStreams();
    sys::letRefusedWritesFail();
    const CommandLine commandLine = readCommandLine(sys::programArguments(argc, argv));
    if (commandLine.asksForUsage) {
        printUsage();
        return 0;
    }
    listenForOutsideQuit();
    setAsideForQuit();
    startEndingWatch();
    // From here on, an ending session ends the editor, even while a message
    // box says the level can't be read.
    sys::watchForSessionEnd({saveLevelAndExitNow, saveLevelAndQuit});
    setEndingStatus(kStatusNotStarted);
    editorState = kStartState;
    // The grid is the session's: once the final save is prepared, a save
    // from another thread may read it.
    LevelGrid& grid = session().grid;
    initialiseGeometry(grid);
    std::string levelPath;
    ExpectedFile expected;
    if (!openLevel(commandLine, grid, levelPath, expected)) return kStatusNotStarted;
    const LevelIdentity level = identifyLevel(levelPath);
    EarlierWork takenOver;
    offerEarlierWork(level, commandLine.hasLevelPath, grid, expected, takenOver);
    tellOfRefusedRecoveryFolders();
    if (!startEditor()) return kStatusNotStarted;
    startTheSession(level, expected, grid, takenOver);
    runEventLoop(editorState, grid);
    const FinalSave& save = saveLevelOnce();
    endTheSession(save);
    return save.status;
}
