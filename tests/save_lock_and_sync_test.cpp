// A save that meets a lock it can't get, or a disk that can't sync: it
// waits its time for another save and then fails, saves unlocked where the
// file system has no locks, and never reports as stored a level whose
// bytes the disk refused to sync. The errors are real ones, from the real
// calls refused by the kernel (runWithCallsRefused).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "refused_calls.h"
#include "save/level_save.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "unprivileged.h"

namespace {

// The lock another save of the level holds: on the level itself, or on its
// folder while the level doesn't exist.
struct HeldLock {
    int fd = -1;
    explicit HeldLock(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~HeldLock()
    {
        if (fd >= 0) close(fd);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
};

}  // namespace

// Another save holds the level's lock all the time this one may wait: this
// save fails (so the editor keeps the work in a recovery copy) and writes
// nothing, whether the level exists or is new. The wait is the real number
// of tries; only the pauses between them are refused, so that the test
// need not wait the full time.
TEST(SaveLock, ALockHeldByAnotherAllTheWaitFailsTheSave)
{
    if (!canRefuseCalls()) GTEST_SKIP() << "SKIPPED: no seccomp filter on this architecture";
    const struct {
        const char* what;
        bool levelExists;
    } cases[] = {{"a level on disk", true}, {"a new level", false}};
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("level.lvl");
        if (c.levelExists) writeFile(path, levelOfType(1));
        HeldLock other(c.levelExists ? path : folder.path);
        ASSERT_GE(other.fd, 0) << c.what;
        const bool failed = runWithCallsRefused({SYS_nanosleep, SYS_clock_nanosleep}, EINTR,
                                                [&] { return !writeLevel(path, gridOfType(3)); });
        EXPECT_TRUE(failed) << c.what << ": saved while another save held the lock";
        const std::set<std::string> left =
            c.levelExists ? std::set<std::string>{"level.lvl"} : std::set<std::string>{};
        EXPECT_EQ(folderEntries(folder.path), left) << c.what;
        if (c.levelExists) {
            EXPECT_EQ(readFile(path), levelOfType(1)) << c.what;
        }
    }
}

// A file system without flock (NFS without its lock daemon answers ENOLCK)
// still saves, unlocked: a level on disk, a new one, and a NAME~ copy.
TEST(SaveLock, AFileSystemWithoutLocksStillSaves)
{
    if (!canRefuseCalls()) GTEST_SKIP() << "SKIPPED: no seccomp filter on this architecture";
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    writeFile(folder.file("foreign.lvl"), "1,2,3\r\n");
    const bool saved = runWithCallsRefused({SYS_flock}, ENOLCK, [&] {
        LevelSave save;
        save.expected.exists = true;
        save.expected.contents = levelOfType(1);
        return writeLevel(path, gridOfType(3), &save) &&
               writeLevel(folder.file("new.lvl"), gridOfType(4)) &&
               writeLevel(folder.file("foreign.lvl"), gridOfType(5), &save);
    });
    EXPECT_TRUE(saved) << "a save failed where the file system has no locks";
    EXPECT_EQ(readFile(path), levelOfType(3));
    EXPECT_EQ(readFile(folder.file("new.lvl")), levelOfType(4));
    EXPECT_EQ(readFile(folder.file("foreign.lvl")), levelOfType(5));
    EXPECT_EQ(readFile(folder.file("foreign.lvl~")), "1,2,3\r\n");
}

// A disk that can't get the level's bytes onto it (a write-back error: EIO,
// or ENOSPC on NFS, reported by fsync) fails the save: the level replaced
// keeps its old contents and no temporary file is left; the level written
// in place (its folder takes no new file) is reported as not stored.
TEST(SaveSync, ASyncThatFailsFailsTheSave)
{
    if (!canRefuseCalls()) GTEST_SKIP() << "SKIPPED: no seccomp filter on this architecture";
    for (const int error : {EIO, ENOSPC}) {
        TempFolder folder;
        const std::string path = folder.file("level.lvl");
        writeFile(path, levelOfType(1));
        const bool failed = runWithCallsRefused({SYS_fsync, SYS_fdatasync}, error, [&] {
            return !writeLevel(path, gridOfType(3)) &&
                   !writeLevel(folder.file("new.lvl"), gridOfType(4));
        });
        EXPECT_TRUE(failed) << "a save whose sync failed (errno " << error
                            << ") was reported as stored";
        EXPECT_EQ(readFile(path), levelOfType(1));
        EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
    }
}

TEST(SaveSync, ASyncThatFailsFailsASaveInPlace)
{
    if (!canRefuseCalls()) GTEST_SKIP() << "SKIPPED: no seccomp filter on this architecture";
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: needs root, to save as another user";
    TempFolder folder;
    ASSERT_EQ(chmod(folder.path.c_str(), 0755), 0);
    // Empty, so that no copy of old contents (which needs a sync of its own)
    // comes first: only the level's own sync can fail the save.
    const std::string path = folder.file("level.lvl");
    writeFile(path, "");
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    const bool failed = runAsUnprivileged([&] {
        return runWithCallsRefused({SYS_fsync, SYS_fdatasync}, EIO,
                                   [&] { return !writeLevel(path, gridOfType(3)); });
    });
    EXPECT_TRUE(failed) << "a level written in place whose sync failed was reported as stored";
    EXPECT_EQ(readFile(path), levelOfType(3)) << "the level was not written in place at all";
    EXPECT_TRUE(runAsUnprivileged([&] { return writeLevel(path, gridOfType(4)); }))
        << "a level written in place whose sync works must save";
}
