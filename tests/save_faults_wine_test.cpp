// The Windows save killed at random moments, under Wine: whatever moment the
// saving process dies at, the level is one of the two whole levels it
// writes, and no more than one temporary file is ever left.
#include <gtest/gtest.h>

#include "killed_saves.h"
#include "temp_folder.h"
#include "test_levels.h"

TEST(WindowsSaveFaults, AKilledSaveNeverLeavesADamagedLevel)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    const std::string levelA = withCrLf(levelOfType(1));
    const std::string levelB = withCrLf(levelOfType(6));
    writeFile(path, levelA);
    const std::string saveLoop = std::string(WINDOWS_TEST_TOOLS) + "/save_loop.exe";
    // Wine takes a good part of a second to start the program; the kills
    // fall from its first save to well into its saving.
    killSavesAtRandom({WINE_RUN, saveLoop, path}, path, levelA, levelB, 40,
                      std::chrono::milliseconds(1), 2500);
}
