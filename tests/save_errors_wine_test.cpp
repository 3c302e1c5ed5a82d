// The Windows save meeting Windows' own answers, under Wine: a folder that
// takes no new file (the level is written in place), a save killed while
// another waits for the level's lock (the waiting one gets the lock and
// saves), a disk that can't flush the level's bytes (the save fails), and a
// lock that was taken from under a save while it asked for it (it waits for
// the next holder). The conditions are real ones, made on the Linux side: a
// folder marked immutable, which refuses new names even to root; a real
// kill; the kernel refusing fsync, which is how Wine flushes a file
// (runWithCallsRefused); the Wine server's lock call held back
// (paused_locks.h).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "paused_locks.h"
#include "refused_calls.h"
#include "save/file_names.h"
#include "second_wine_session.h"
#include "started_process.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

constexpr int kWaitMilliseconds = 120 * 1000;  // Wine is slow to start on a loaded machine

std::string windowsTool(const std::string& name)
{
    return std::string(WINDOWS_TEST_TOOLS) + "/" + name + ".exe";
}

// A Windows program started under Wine, its standard output on a pipe and
// its standard error in a log. Its standard input is a pipe that ends when
// the test does, however it ends.
struct WineProgram {
    pid_t pid = -1;
    int output = -1;
    int input = -1;
    std::string log;
    // In the Wine prefix `prefix`, if given, instead of the tests' own.
    WineProgram(const std::vector<std::string>& arguments, const std::string& logPath,
                const std::string& prefix = "")
        : log(logPath)
    {
        int ends[2], inputEnds[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        if (pipe2(inputEnds, O_CLOEXEC) != 0) return;
        std::vector<std::string> command{WINE_RUN};
        command.insert(command.end(), arguments.begin(), arguments.end());
        pid = startProcess(command, [&] {
            dup2(inputEnds[0], STDIN_FILENO);
            dup2(ends[1], STDOUT_FILENO);
            sendStreamToFile(STDERR_FILENO, log);
            if (!prefix.empty()) setenv("WINEPREFIX", prefix.c_str(), 1);
        });
        close(ends[1]);
        close(inputEnds[0]);
        output = ends[0];
        input = inputEnds[1];
    }
    ~WineProgram()
    {
        killProcess(pid);
        if (output >= 0) close(output);
        if (input >= 0) close(input);
    }
    WineProgram(const WineProgram&) = delete;
    WineProgram& operator=(const WineProgram&) = delete;

    // True once the program has written its first word: it got as far as
    // that (Wine now and then fails to start a program at all).
    bool said()
    {
        pollfd ready = {output, POLLIN, 0};
        char first = 0;
        return poll(&ready, 1, kWaitMilliseconds) == 1 && read(output, &first, 1) == 1;
    }

    bool running() const { return waitpid(pid, nullptr, WNOHANG) == 0; }

    // Its exit status, or -1 if it was killed or had to be.
    int exitStatus()
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) kill(pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// One save by the Windows save loop: its exit status (0 saved, 1 failed),
// or -1 if Wine never started it, three times over.
int saveOnceUnderWine(const std::string& path, const std::string& log)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        WineProgram save({windowsTool("save_loop"), path, "1"}, log);
        if (save.said()) return save.exitStatus();
        std::printf("the save never started: %s\n", readFile(log).c_str());
    }
    return -1;
}

// A folder no name can be added to or taken from while this lives, root's
// programs included; the files in it stay writable.
struct ImmutableFolder {
    std::string path;
    bool made = false;
    explicit ImmutableFolder(const std::string& folder) : path(folder) { made = mark(true); }
    ~ImmutableFolder()
    {
        if (made) mark(false);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool mark(bool immutable) const
    {
        const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return false;
        int flags = 0;
        bool marked = ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        if (marked) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            marked = ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(folder);
        return marked;
    }

    // No new file can be made in it: Windows' CreateFileW answers
    // ERROR_ACCESS_DENIED there.
    bool takesNoNewFile() const
    {
        const int file =
            open((path + "/new").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file >= 0) close(file);
        return file < 0 && (errno == EPERM || errno == EACCES);
    }
};

}  // namespace

// A folder that takes no new file: the save can't replace the level by a
// new file, but the level itself takes writing, so it is written in place
// (its old contents kept in a recovery copy first).
TEST(WindowsSaveErrors, AFolderThatTakesNoNewFileGetsTheLevelInPlace)
{
    TempFolder logs;
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, withCrLf(levelOfType(6)));
    ImmutableFolder closed(folder.path);
    if (!closed.made) GTEST_SKIP() << "SKIPPED: no folder can be made immutable here";
    ASSERT_TRUE(closed.takesNoNewFile());

    EXPECT_EQ(saveOnceUnderWine(path, logs.file("save.log")), 0)
        << "a level in a folder that takes no new file was not saved: "
        << readFile(logs.file("save.log"));
    EXPECT_EQ(readFile(path), withCrLf(levelOfType(1)));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}

// A save that holds the level's lock is killed half-way while another save
// of the level waits for it: the system hands the lock on, abandoned, and
// the waiting save takes it and saves, clearing the killed one's
// temporary file away.
TEST(WindowsSaveErrors, ASaveWaitingForTheLockOfAKilledSaveSaves)
{
    TempFolder logs;
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, withCrLf(levelOfType(6)));
    WineProgram holder({windowsTool("lock_holder"), path}, logs.file("holder.log"));
    ASSERT_TRUE(holder.said()) << "the lock was never taken: " << readFile(logs.file("holder.log"));
    WineProgram waiter({windowsTool("save_loop"), path, "1"}, logs.file("waiter.log"));
    ASSERT_TRUE(waiter.said()) << "the second save never started: "
                               << readFile(logs.file("waiter.log"));
    // It may or may not be waiting yet when the holder dies: either way the
    // lock comes to it abandoned. It can't have saved while the lock was held.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(waiter.running()) << "the second save did not wait for the lock";
    kill(holder.pid, SIGKILL);
    EXPECT_EQ(holder.exitStatus(), -1);

    EXPECT_EQ(waiter.exitStatus(), 0) << "the save waiting for a killed save's lock failed: "
                                      << readFile(logs.file("waiter.log"));
    EXPECT_EQ(readFile(path), withCrLf(levelOfType(1)));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}

// A save in another Windows session (a Wine server of its own) waits for
// the lock of the save that holds the level in this one, and saves once
// that one lets go: the lock is the file system's, not a session's.
TEST(WindowsSaveErrors, ASaveInAnotherSessionWaitsForTheLock)
{
    TempFolder logs;
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, withCrLf(levelOfType(6)));
    const SecondWineSession other;
    ASSERT_TRUE(other.made) << "no copy of the Wine prefix in $WINEPREFIX";
    WineProgram holder({windowsTool("lock_holder"), path}, logs.file("holder.log"));
    ASSERT_TRUE(holder.said()) << "the lock was never taken: " << readFile(logs.file("holder.log"));
    WineProgram waiter({windowsTool("save_loop"), path, "1"}, logs.file("waiter.log"),
                       other.prefix);
    ASSERT_TRUE(waiter.said()) << "the save in the other session never started: "
                               << readFile(logs.file("waiter.log"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(waiter.running()) << "the save in the other session did not wait for the lock";
    close(holder.input);  // the holder lets go and ends
    holder.input = -1;
    EXPECT_EQ(holder.exitStatus(), 0);

    EXPECT_EQ(waiter.exitStatus(), 0)
        << "the save in the other session failed: " << readFile(logs.file("waiter.log"));
    EXPECT_EQ(readFile(path), withCrLf(levelOfType(1)));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}

// A disk that can't get the level's bytes onto it (fsync answers EIO, which
// FlushFileBuffers reports) fails the save: a level replaced by a new file
// keeps its old contents and no temporary file is left; a level written in
// place is reported as not saved. The level written in place is empty, so
// that no copy of old contents (which needs a flush of its own) comes
// first: only the level's own flush can fail that save.
TEST(WindowsSaveErrors, AFlushThatFailsFailsTheSave)
{
    if (!canRefuseCalls()) GTEST_SKIP() << "SKIPPED: no seccomp filter on this architecture";
    for (const bool inPlace : {false, true}) {
        const char* what = inPlace ? "a level written in place" : "a level replaced";
        TempFolder logs;
        TempFolder folder;
        const std::string path = folder.file("level.lvl");
        const std::string before = inPlace ? "" : withCrLf(levelOfType(6));
        writeFile(path, before);
        std::optional<ImmutableFolder> closed;
        if (inPlace) {
            closed.emplace(folder.path);
            if (!closed->made) GTEST_SKIP() << "SKIPPED: no folder can be made immutable here";
        }

        const bool failed = runWithCallsRefused({SYS_fsync, SYS_fdatasync}, EIO, [&] {
            return saveOnceUnderWine(path, logs.file("save.log")) == 1;
        });
        EXPECT_TRUE(failed) << what << " whose flush failed was reported as saved: "
                            << readFile(logs.file("save.log"));
        EXPECT_EQ(readFile(path), inPlace ? withCrLf(levelOfType(1)) : before) << what;
        EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"}) << what;
    }
}

namespace {

// The name of the lock file of a level that the Windows save gives it:
// after the level's long name in capitals.
std::string lockFileOf(std::string levelName)
{
    for (char& letter : levelName) letter = static_cast<char>(std::toupper(letter));
    return temporaryFilePrefix(levelName) + "lock";
}

// The lock every Windows save of a level takes on its lock file, made and
// held as a save in another session holds it: a lock of the Unix side on
// the same far byte, which Wine's own locks meet.
struct HeldLock {
    int file = -1;
    explicit HeldLock(const std::string& path)
    {
        file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        struct flock byte = {};
        byte.l_type = F_WRLCK;
        byte.l_whence = SEEK_SET;
        byte.l_start = 0x4000000000000000;
        byte.l_len = 1;
        if (file >= 0 && fcntl(file, F_OFD_SETLK, &byte) != 0) {
            close(file);
            file = -1;
        }
    }
    ~HeldLock()
    {
        if (file >= 0) close(file);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
};

// What a save, whose lock was taken from under it before it held it, is to
// do: wait for the lock of the level as it now is, which `next` holds,
// without touching the level at `path`, and save once `next` lets go.
void expectTheSaveToWaitForTheNext(WineProgram& save, const PausedLocks& session,
                                   std::unique_ptr<HeldLock>& next, const std::string& path,
                                   const std::string& before, const std::string& nextLockFile)
{
    ASSERT_TRUE(save.said()) << "the save never started: " << readFile(save.log);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!session.paused() && save.running() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(session.paused()) << "the save never asked for the lock: " << readFile(save.log);
    ASSERT_NE(next->file, -1) << "the next save's lock could not be taken";
    // Only a save that holds what locks nothing goes on meanwhile; a pass
    // never waits for less.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(save.running()) << "the save went ahead while the next one held the lock";
    EXPECT_EQ(readFile(path), before);
    next.reset();  // the next save lets go and takes its lock file away
    unlink(nextLockFile.c_str());
    EXPECT_EQ(save.exitStatus(), 0) << readFile(save.log);
    EXPECT_EQ(readFile(path), withCrLf(levelOfType(1)));
}

}  // namespace

// A save opens the lock file and asks for its lock; meanwhile the lock's
// holder takes that file away (as every save does when it lets go) and the
// next save makes a new one and locks it. The lock on the file taken away
// locks nothing: the save waits for the next one, then saves.
TEST(WindowsSaveErrors, ALockOnALockFileTakenAwayMeanwhileHoldsNothing)
{
    PausedLocks session;
    ASSERT_TRUE(session.made) << "no Wine server under a seccomp filter";
    TempFolder logs;
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, withCrLf(levelOfType(6)));
    const std::string lockFile = folder.file(lockFileOf("level.lvl"));
    std::unique_ptr<HeldLock> next;
    session.pauseFirstLockOn(lockFileOf("level.lvl"), [&] {
        rename(lockFile.c_str(), folder.file("taken away").c_str());
        unlink(folder.file("taken away").c_str());
        next = std::make_unique<HeldLock>(lockFile);
    });
    WineProgram save({windowsTool("save_loop"), path, "1"}, logs.file("save.log"), session.prefix);
    expectTheSaveToWaitForTheNext(save, session, next, path, withCrLf(levelOfType(6)), lockFile);
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}

// A save of a level given by its short (8.3) name opens the lock file of the
// level's long name and asks for its lock; meanwhile the level is moved
// away, so that the name the save was given is a new level's, whose lock
// the next save holds. The lock of the name the level no longer has holds
// nothing: the save waits for the next one, then saves the new level.
TEST(WindowsSaveErrors, ALockOfANameTheLevelLostMeanwhileHoldsNothing)
{
    PausedLocks session;
    ASSERT_TRUE(session.made) << "no Wine server under a seccomp filter";
    TempFolder logs;
    TempFolder folder;
    const std::string level = folder.file("Long Level Name.lvl");
    writeFile(level, withCrLf(levelOfType(6)));
    std::string shortName;
    const std::string command = "WINEPREFIX='" + session.prefix + "' winepath -s '" + level + "'";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        if (std::fgets(line, sizeof line, pipe) != nullptr) shortName = line;
        pclose(pipe);
    }
    shortName = shortName.substr(shortName.find_last_of("/\\") + 1);
    while (!shortName.empty() && std::isspace(static_cast<unsigned char>(shortName.back())))
        shortName.pop_back();
    ASSERT_NE(shortName.find('~'), std::string::npos) << "no short name: " << shortName;
    const std::string nextLockFile = folder.file(lockFileOf(shortName));
    std::unique_ptr<HeldLock> next;
    session.pauseFirstLockOn(lockFileOf("Long Level Name.lvl"), [&] {
        rename(level.c_str(), folder.file("moved.lvl").c_str());
        next = std::make_unique<HeldLock>(nextLockFile);
    });
    const std::string path = folder.file(shortName);
    WineProgram save({windowsTool("save_loop"), path, "1"}, logs.file("save.log"), session.prefix);
    expectTheSaveToWaitForTheNext(save, session, next, path, "", nextLockFile);
    EXPECT_EQ(readFile(folder.file("moved.lvl")), withCrLf(levelOfType(6)));
}
