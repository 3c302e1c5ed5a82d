// The Windows save killed at random moments, under Wine: whatever moment the
// saving process dies at, the level is one of the two whole levels it
// writes, and no more than one temporary file is ever left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "level/file_names.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// A level as the Windows editor writes it: CR LF line ends.
std::string windowsLevelOfType(int type)
{
    std::string text;
    for (const char c : levelOfType(type))
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
}

int temporaryFilesIn(const std::string& folder, const std::string& levelName)
{
    int count = 0;
    for (const std::string& name : folderEntries(folder)) {
        if (name.rfind(temporaryFilePrefix(levelName), 0) == 0) ++count;
    }
    return count;
}

}  // namespace

TEST(WindowsSaveFaults, AKilledSaveNeverLeavesADamagedLevel)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    const std::string levelA = windowsLevelOfType(1);
    const std::string levelB = windowsLevelOfType(6);
    writeFile(path, levelA);
    const std::string saveLoop = std::string(WINDOWS_TEST_TOOLS) + "/save_loop.exe";
    std::mt19937 random(20261218);
    // Wine takes a good part of a second to start the program; the kills
    // fall before, during and well into its saving.
    std::uniform_int_distribution<int> milliseconds(0, 2500);
    int sawA = 0, sawB = 0, killedMidSave = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t saver = fork();
        if (saver == 0) {
            execl(WINE_RUN, WINE_RUN, saveLoop.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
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
    std::printf("level A %d times, level B %d times, killed mid-save %d times\n", sawA, sawB,
                killedMidSave);
}
