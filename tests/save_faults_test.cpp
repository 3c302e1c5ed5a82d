// Saving under real faults: a disk that is full, and a save killed at random
// moments. The old level must survive whole, and no temporary file may pile up.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "level/file_replace.h"
#include "level/level_file.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "tiny_disk.h"

namespace {

int temporaryFilesIn(const std::string& folder, const std::string& levelName)
{
    const std::string prefix = temporaryFilePrefix(levelName);
    int count = 0;
    DIR* directory = opendir(folder.c_str());
    while (const dirent* entry = readdir(directory)) {
        if (std::string(entry->d_name).rfind(prefix, 0) == 0) ++count;
    }
    closedir(directory);
    return count;
}

}  // namespace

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
    const std::string levelA = levelOfType(1);
    const std::string levelB = levelOfType(6);
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    int sawA = 0, sawB = 0, killedMidSave = 0;
    for (int round = 0; round < 150; ++round) {
        const pid_t saver = fork();
        if (saver == 0) {
            execl(SAVE_LOOP_PATH, SAVE_LOOP_PATH, path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;

        const std::string contents = readFile(path);
        ASSERT_TRUE(contents == levelA || contents == levelB)
            << "round " << round << ": a damaged level of " << contents.size() << " bytes";
        (contents == levelA ? sawA : sawB) += 1;
        const int leftOver = temporaryFilesIn(folder.path, "level.lvl");
        ASSERT_LE(leftOver, 1) << "round " << round;
        killedMidSave += leftOver;
    }
    // How the kills fell, for the record: which level was on disk, and how
    // often a save was cut off half-way.
    std::printf("level A %d times, level B %d times, killed mid-save %d times\n", sawA, sawB,
                killedMidSave);
    ASSERT_TRUE(writeLevel(path, gridOfType(2)));
    EXPECT_EQ(temporaryFilesIn(folder.path, "level.lvl"), 0) << "the next save cleans up";
}
