// Saving under real faults: a disk that is full, and a save killed at random
// moments. The old level must survive whole, and no temporary file may pile up.
#include <gtest/gtest.h>

#include "killed_saves.h"
#include "level/level_file.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "tiny_disk.h"

TEST(SaveFaults, AFullDiskKeepsTheOldLevel)
{
    TempFolder folder;
    TinyDisk disk(folder.file("disk"), 64);
    if (!disk.mounted) GTEST_SKIP() << "SKIPPED: mounting a small tmpfs was refused (needs root)";
    const std::string path = disk.path + "/level.lvl";
    ASSERT_TRUE(writeLevel(path, gridOfType(3)));
    fillDisk(disk.path);

    EXPECT_FALSE(writeLevel(path, gridOfType(4)));
    EXPECT_TRUE(levelStream.fail());
    EXPECT_FALSE(writeBlankLevel(path));
    EXPECT_EQ(readFile(path), levelOfType(3));
    EXPECT_EQ(temporaryFilesIn(disk.path, "level.lvl"), 0);

    unlink((disk.path + "/filler").c_str());
    EXPECT_TRUE(writeLevel(path, gridOfType(4))) << "saving works again once there is room";
    EXPECT_EQ(readFile(path), levelOfType(4));
}

// A process saving two levels in turn is killed at random moments, many
// times. Whatever moment it dies at, the file is one of the two whole levels.
TEST(SaveFaults, AKilledSaveNeverLeavesADamagedLevel)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    ASSERT_TRUE(writeLevel(path, gridOfType(1)));
    killSavesAtRandom({SAVE_LOOP_PATH, path}, path, levelOfType(1), levelOfType(6), 150,
                      std::chrono::microseconds(1), 20000);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(writeLevel(path, gridOfType(2)));
    EXPECT_EQ(temporaryFilesIn(folder.path, "level.lvl"), 0) << "the next save cleans up";
}
