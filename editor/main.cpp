// The level editor's entry: prepares the grid, opens or creates the level,
// runs the editor window, and saves the level when the user quits.
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/error_message.h"
#include "editor/program_arguments.h"
#include "level/level_file.h"
#include "level/level_grid.h"

namespace {

constexpr int kStatusQuit = 0;
constexpr int kStatusNotSaved = 1;
constexpr int kStatusStartFailed = -1;

LevelGrid levelGrid;
EditorState editorState;

// Without a path a new blank level is written at once under the default name
// (silently not stored if there is no levels folder). A path that names no
// file yet starts a new level there; one that can't be read stops the editor.
bool openLevel(const std::vector<std::string>& arguments, std::string& levelPath)
{
    if (arguments.empty()) {
        levelPath = kDefaultLevelPath;
        writeBlankLevel(levelPath);
        return true;
    }
    levelPath = arguments[0];
    if (readLevel(levelPath, levelGrid) == LevelReadResult::unreadable) {
        showErrorMessage("Failed to read level file \"" + levelPath + "\"!");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    editorState = kStartState;
    initialiseGeometry(levelGrid);
    std::string levelPath;
    if (!openLevel(programArguments(argc, argv), levelPath)) return kStatusStartFailed;
    if (!startEditor()) return kStatusStartFailed;
    runEventLoop(editorState, levelGrid);
    const bool saved = writeLevel(levelPath, levelGrid);
    releaseEditor();
    if (!saved) {
        showErrorMessage("Failed to save level file \"" + levelPath +
                         "\"! The level was not saved.");
        return kStatusNotSaved;
    }
    return kStatusQuit;
}
