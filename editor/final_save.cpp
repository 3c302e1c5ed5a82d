#include "editor/final_save.h"

#include <cstdio>
#include <cstdlib>

#include "level/recovery_copy.h"

namespace {

std::mutex finalSaveLock;
std::string levelPath;
LevelGrid* levelGrid = nullptr;
LevelSave levelSave;
bool saveMade = false;
FinalSave outcome;

void say(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

// The level couldn't be stored where it belongs: the work goes to a copy.
std::string keepWorkElsewhere()
{
    const std::string copy = writeRecoveryCopy(levelPath, *levelGrid);
    const std::string failure = "Failed to save level file \"" + levelPath + "\"! ";
    if (copy.empty()) return failure + "The level was not saved.";
    return failure + "The level was kept in \"" + copy + "\".";
}

FinalSave saveLevel()
{
    FinalSave result;
    levelSave.keptCopyPath.clear();
    const bool saved = writeLevel(levelPath, *levelGrid, &levelSave);
    tellOfKeptCopy(levelPath, levelSave);
    if (!saved) {
        result.status = kStatusNotSaved;
        result.failureMessage = keepWorkElsewhere();
        say(result.failureMessage);
    }
    return result;
}

}  // namespace

void tellOfKeptCopy(const std::string& path, const LevelSave& save)
{
    if (save.keptCopyPath.empty()) return;
    say("The earlier contents of \"" + path + "\" were kept in \"" + save.keptCopyPath + "\".");
}

void prepareFinalSave(const std::string& path, LevelGrid& grid, const ExpectedFile& expected)
{
    const std::lock_guard<std::mutex> hold(finalSaveLock);
    levelPath = path;
    levelGrid = &grid;
    levelSave.expected = expected;
}

std::mutex& gridChangeLock()
{
    return finalSaveLock;
}

FinalSave saveLevelOnce()
{
    const std::lock_guard<std::mutex> hold(finalSaveLock);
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
        const std::lock_guard<std::mutex> hold(finalSaveLock);
        started = levelGrid != nullptr;
    }
    std::_Exit(started ? saveLevelOnce().status : kStatusNotStarted);
}
