// Level paths that only a POSIX system has: a pipe and an endless device.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "level/level_file.h"
#include "temp_folder.h"
#include "test_levels.h"

TEST(LevelFile, NeitherAPipeNorAnEndlessDeviceHoldsUpTheStart)
{
    TempFolder folder;
    LevelGrid grid = gridOfType(5);
    ASSERT_EQ(mkfifo(folder.file("pipe.lvl").c_str(), 0644), 0);
    EXPECT_EQ(readLevel(folder.file("pipe.lvl"), grid), LevelReadResult::unreadable);
    EXPECT_EQ(readLevel("/dev/zero", grid), LevelReadResult::unreadable);
    EXPECT_EQ(cellAt(grid, 15, 13).type, 5);
    writeFile(folder.file("in.lvl"), levelOfType(2));
    EXPECT_EQ(readLevel(folder.file("in.lvl"), grid), LevelReadResult::read);
    EXPECT_EQ(cellAt(grid, 15, 13).type, 2);
}
