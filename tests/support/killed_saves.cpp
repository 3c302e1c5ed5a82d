/*
 * Kills a saving process over and over and checks what each kill leaves on the disk. A round
 * starts the saver, waits for its first output byte on a pipe, sleeps for a random time, sends
 * SIGKILL, then reads the level back and counts the temporary files. The counts kept across the
 * rounds show at the end whether the kills were spread widely enough to mean something.
 */
#include "killed_saves.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "save/file_names.h"
#include "started_process.h"
#include "temp_folder.h"

int temporaryFilesIn(const std::string& folder, const std::string& levelName)
{
    int count = 0;
    for (const std::string& name : folderEntries(folder)) {
        // rfind from position 0 can match only there, so this asks whether the name starts with
        // the prefix.
        if (name.rfind(temporaryFilePrefix(levelName), 0) == 0) ++count;
    }
    return count;
}

void killSavesAtRandom(const std::vector<std::string>& command, const std::string& path,
                       const std::string& levelA, const std::string& levelB, int rounds,
                       std::chrono::microseconds step, int longestWait)
{
    const std::string folder = folderOf(path);
    const std::string levelName = fileNameOf(path);
    std::mt19937 random(20261218);
    // Both ends are included: with a `step` of 100 microseconds and a `longestWait` of 50, the
    // waits run from 0 to 5 ms.
    std::uniform_int_distribution<int> steps(0, longestWait);
    int sawA = 0, sawB = 0, killedMidSave = 0, failedStarts = 0;
    constexpr int kFailedStartsAllowed = 3;
    TempFolder logFolder;
    const std::string saverLog = logFolder.file("saver.log");
    for (int round = 0; round < rounds; ++round) {
        int said[2];
        ASSERT_EQ(pipe(said), 0);
        const pid_t saver = startProcess(command, [&] {
            // Nothing of the saver's (under Wine, of the processes Wine
            // leaves behind) holds the test's own output open.
            close(said[0]);
            dup2(said[1], STDOUT_FILENO);
            sendStreamToFile(STDERR_FILENO, saverLog);
        });
        // With the test's own writing end closed, a saver that dies early ends the pipe and the
        // poll below returns at once, not after its 60 seconds.
        close(said[1]);
        // However long the start took (Wine's, a sanitizer's), the kills
        // fall among the saves.
        pollfd started = {said[0], POLLIN, 0};
        char first = 0;
        // poll also gives 1 when the pipe has merely ended; the read then gives 0 bytes, and
        // `saving` stays false.
        const bool saving = poll(&started, 1, 60000) == 1 && read(said[0], &first, 1) == 1;
        close(said[0]);
        if (saving) std::this_thread::sleep_for(step * steps(random));
        kill(saver, SIGKILL);
        int status = 0;
        // Once reaped, the saver can write nothing more, so the file is read only after this.
        waitpid(saver, &status, 0);
        // A saver that never got as far as saving (Wine now and then fails
        // to start a program) is no round: started again, a few times.
        if (!saving && failedStarts < kFailedStartsAllowed) {
            std::printf("the saver never started: %s\n", readFile(saverLog).c_str());
            ++failedStarts;
            // Cancels the loop's own increment, so the round is run again under the same number.
            --round;
            continue;
        }
        ASSERT_TRUE(saving) << "the saver never said it was saving: " << readFile(saverLog);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the saver stopped by itself, status " << status << ": " << readFile(saverLog);

        const std::string contents = readFile(path);
        // The two levels must differ: equal ones would all be counted as A, and the check on
        // `sawB` would fail at the end.
        ASSERT_TRUE(contents == levelA || contents == levelB)
            << "round " << round << ": a damaged level of " << contents.size() << " bytes";
        (contents == levelA ? sawA : sawB) += 1;
        const int leftOver = temporaryFilesIn(folder, levelName);
        ASSERT_LE(leftOver, 1) << "round " << round;
        // `leftOver` is 0 or 1 here, so the sum is the number of rounds that ended inside a save.
        killedMidSave += leftOver;
    }
    std::printf("level A %d times, level B %d times, killed mid-save %d times\n", sawA, sawB,
                killedMidSave);
    EXPECT_GT(sawA, 0) << "no kill found the first level";
    EXPECT_GT(sawB, 0) << "no kill came after the saver's first save";
    EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save";
}
