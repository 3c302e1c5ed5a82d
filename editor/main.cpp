// The level editor's entry: prepares the grid, opens or creates the level,
// runs the editor window, and saves the level when the user quits.
#include <string>

#include "editor/display_loss.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/error_message.h"
#include "editor/final_save.h"
#include "editor/outside_quit.h"
#include "level/level_file.h"
#include "level/level_grid.h"

namespace {

LevelGrid levelGrid;
EditorState editorState;

// Without a path a new blank level is written at once under the default name
// (silently not stored if there is no levels folder); anything else that was
// there is kept as NAME~ first. A path that names no file yet starts a new
// level there; one that can't be read stops the editor. Either way `expected`
// is what the save at quit should find in the file.
bool openLevel(int argc, char** argv, std::string& levelPath, ExpectedFile& expected)
{
    if (argc < 2) {
        levelPath = kDefaultLevelPath;
        LevelSave blankStart;
        blankStart.expected = {true, levelText(nullptr)};
        writeBlankLevel(levelPath, &blankStart);
        tellOfKeptCopy(levelPath, blankStart);
        expected = blankStart.expected;
        return true;
    }
    levelPath = argv[1];
    switch (readLevel(levelPath, levelGrid)) {
    case LevelReadResult::unreadable:
        showErrorMessage("Failed to read level file \"" + levelPath + "\"!");
        return false;
    case LevelReadResult::missing: expected = {false, ""}; return true;
    case LevelReadResult::read: expected = {true, levelText(&levelGrid)}; return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    listenForOutsideQuit();
    setEndingStatus(kStatusNotStarted);
    editorState = kStartState;
    initialiseGeometry(levelGrid);
    std::string levelPath;
    ExpectedFile expected;
    if (!openLevel(argc, argv, levelPath, expected)) return kStatusNotStarted;
    watchForLostDisplay();
    if (!startEditor()) return kStatusNotStarted;
    prepareFinalSave(levelPath, levelGrid, expected);
    runEventLoop(editorState, levelGrid);
    const FinalSave save = saveLevelOnce();
    setEndingStatus(save.status);
    releaseEditor();
    if (save.status != kStatusSaved) showErrorMessage(save.failureMessage);
    return save.status;
}
