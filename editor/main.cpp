// The level editor's entry: prepares the grid, opens or creates the level,
// runs the editor window, and saves the level when the user quits.
#include <string>

#include "editor/earlier_work.h"
#include "editor/editor_window.h"
#include "editor/final_save.h"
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

LevelGrid levelGrid;
EditorState editorState;

// Reading writes nothing and has nothing to save yet, and a huge file opened
// by mistake can take long: a quit request meanwhile ends the editor at once.
LevelReadResult readLevelOrQuit(const std::string& levelPath)
{
    endAtOnceOnOutsideQuit();
    const LevelReadResult result = readLevel(levelPath, levelGrid);
    stopEndingAtOnceOnOutsideQuit();
    return result;
}

// Without a path a new blank level is written at once under the default name
// (silently not stored if there is no levels folder); anything else that was
// there is kept as NAME~ first. A path that names no file yet starts a new
// level there; one that can't be read stops the editor. Either way `expected`
// is what the save at quit should find in the file.
bool openLevel(const CommandLine& commandLine, std::string& levelPath, ExpectedFile& expected)
{
    if (!commandLine.hasLevelPath) {
        levelPath = kDefaultLevelPath;
        LevelSave blankStart;
        blankStart.expected = {true, levelText(nullptr)};
        writeBlankLevel(levelPath, &blankStart);
        tellOfKeptCopy(levelPath, blankStart);
        expected = blankStart.expected;
        return true;
    }
    levelPath = commandLine.levelPath;
    switch (readLevelOrQuit(levelPath)) {
    case LevelReadResult::unreadable:
        showErrorMessage("Failed to read level file \"" + shownPath(levelPath) + "\"!");
        return false;
    case LevelReadResult::missing: expected = {false, ""}; return true;
    case LevelReadResult::read: expected = {true, levelText(&levelGrid)}; return true;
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
    sys::watchForSessionEnd(saveLevelAndExitNow);
    setEndingStatus(kStatusNotStarted);
    editorState = kStartState;
    initialiseGeometry(levelGrid);
    std::string levelPath;
    ExpectedFile expected;
    if (!openLevel(commandLine, levelPath, expected)) return kStatusNotStarted;
    EarlierWork takenOver;
    offerEarlierWork(levelPath, commandLine.hasLevelPath, levelGrid, expected, takenOver);
    tellOfRefusedRecoveryFolders();
    if (!startEditor()) return kStatusNotStarted;
    prepareFinalSave(levelPath, levelGrid, expected, takenOver);
    runEventLoop(editorState, levelGrid);
    const FinalSave& save = saveLevelOnce();
    endTheSession(save);
    return save.status;
}
