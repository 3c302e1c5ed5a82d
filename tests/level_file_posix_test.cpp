// Level paths that only a POSIX system has: a pipe, an endless device and a
// file its mode bars from the user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "level/level_file.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "unprivileged.h"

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

// A file the user may not read, as the unprivileged user (root reads
// anything): unreadable, and no cell changed.
TEST(LevelFile, AFileThatCannotBeOpenedReadsAsUnreadable)
{
    TempFolder folder;
    writeFile(folder.file("closed.lvl"), levelOfType(2));
    chmod(folder.file("closed.lvl").c_str(), 0);
    chmod(folder.path.c_str(), 0755);
    EXPECT_TRUE(runAsUnprivileged([&] {
        LevelGrid closed = gridOfType(5);
        return readLevel(folder.file("closed.lvl"), closed) == LevelReadResult::unreadable &&
               cellAt(closed, 0, 0).type == 5 && cellAt(closed, 15, 13).type == 5;
    })) << "a file that can't be opened reads as unreadable, and changes no cell";
}
