// How a save replaces the level file on the real file system: links,
// permissions, ownership, temporary files, and files the saver may not write.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "fat_disk.h"
#include "platform/path_names.h"
#include "refused_calls.h"
#include "save/level_save.h"
#include "save/recovery_copy.h"
#include "save/save_file.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "tiny_disk.h"
#include "unprivileged.h"

TEST(FileReplace, ASymbolicLinkStaysAndItsTargetIsReplaced)
{
    TempFolder folder;
    mkdir(folder.file("real").c_str(), 0755);
    writeFile(folder.file("real/target.lvl"), levelOfType(1));
    ASSERT_EQ(symlink("real/target.lvl", folder.file("link.lvl").c_str()), 0);
    ASSERT_EQ(symlink("link.lvl", folder.file("link-to-link.lvl").c_str()), 0);
    ASSERT_EQ(symlink("real/new.lvl", folder.file("dangling.lvl").c_str()), 0);

    ASSERT_TRUE(writeLevel(folder.file("link-to-link.lvl"), gridOfType(2)));
    ASSERT_TRUE(writeLevel(folder.file("dangling.lvl"), gridOfType(3)));

    struct stat status;
    for (const char* link : {"link.lvl", "link-to-link.lvl", "dangling.lvl"}) {
        ASSERT_EQ(lstat(folder.file(link).c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << link;
    }
    EXPECT_EQ(readFile(folder.file("real/target.lvl")), levelOfType(2));
    EXPECT_EQ(readFile(folder.file("real/new.lvl")), levelOfType(3));
    EXPECT_EQ(folderEntries(folder.file("real")), (std::set<std::string>{"target.lvl", "new.lvl"}));
}

TEST(FileReplace, PermissionsAndOwnerAreKept)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    chmod(path.c_str(), 0640);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }

    ASSERT_TRUE(writeLevel(path, gridOfType(4)));
    EXPECT_EQ(modeOf(path), 0640u);
    if (root) {
        struct stat status;
        stat(path.c_str(), &status);
        EXPECT_EQ(status.st_uid, kNobody);
        EXPECT_EQ(status.st_gid, kNobody);
    }

    const mode_t previous = umask(027);
    ASSERT_TRUE(writeBlankLevel(folder.file("new.lvl")));
    umask(previous);
    EXPECT_EQ(modeOf(folder.file("new.lvl")), 0640u);
}

TEST(FileReplace, AReadOnlyLevelIsNeverReplaced)
{
    TempFolder folder;
    chmod(folder.path.c_str(), 0777);  // the folder itself would take a new file
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    chmod(path.c_str(), 0444);

    EXPECT_FALSE(runAsUnprivileged([&] { return writeLevel(path, gridOfType(2)); }));
    EXPECT_EQ(readFile(path), levelOfType(1));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}

TEST(FileReplace, AReadOnlyFolderStillTakesAWritableLevelInPlace)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    chmod(path.c_str(), 0666);
    chmod(folder.path.c_str(), 0555);  // no new file can be made in it

    EXPECT_TRUE(runAsUnprivileged([&] { return writeLevel(path, gridOfType(5)); }));
    EXPECT_EQ(readFile(path), levelOfType(5));
    EXPECT_FALSE(
        runAsUnprivileged([&] { return writeLevel(folder.file("new.lvl"), gridOfType(5)); }));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}

// A level without any write bit is read-only to everyone: not even root,
// whose writes its mode doesn't bar, replaces it.
TEST(FileReplace, RootNeverReplacesALevelWithoutWriteBits)
{
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: needs root";
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    chmod(path.c_str(), 0444);
    EXPECT_FALSE(writeLevel(path, gridOfType(2)));
    EXPECT_EQ(readFile(path), levelOfType(1));
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}

// The price of replacing by rename: a second hard link keeps the old level.
TEST(FileReplace, AHardLinkKeepsTheOldLevel)
{
    TempFolder folder;
    writeFile(folder.file("level.lvl"), levelOfType(1));
    ASSERT_EQ(link(folder.file("level.lvl").c_str(), folder.file("copy.lvl").c_str()), 0);
    ASSERT_TRUE(writeLevel(folder.file("level.lvl"), gridOfType(2)));
    EXPECT_EQ(readFile(folder.file("level.lvl")), levelOfType(2));
    EXPECT_EQ(readFile(folder.file("copy.lvl")), levelOfType(1));
}

// The longest name a folder takes, and a path as long as the system allows,
// save like any other; a killed save's leftover of a long name is found.
TEST(FileReplace, EveryLegalNameSaves)
{
    TempFolder folder;
    for (const std::size_t length : {std::size_t{243}, std::size_t{255}}) {
        const std::string name(length, 'n');
        const std::string leftover = temporaryFilePrefix(name) + "a1b2c3";
        writeFile(folder.file(leftover), "left by a killed save");
        ASSERT_TRUE(writeLevel(folder.file(name), gridOfType(length % 7)));
        EXPECT_EQ(readFile(folder.file(name)), levelOfType(length % 7));
        EXPECT_FALSE(fileExists(folder.file(leftover))) << length;
    }

    const std::string path = makeDeepPath(folder.path, 4095);
    ASSERT_EQ(path.size(), 4095u);
    ASSERT_TRUE(writeLevel(path, gridOfType(2)));
    ASSERT_TRUE(writeLevel(path, gridOfType(3))) << "and replaced again";
    LevelGrid reread{};
    ASSERT_EQ(readLevel(path, reread), LevelReadResult::read);
    EXPECT_EQ(reread.tiles[9][9].type, 3);
}

// A FAT disk keeps no permission bits and no owner: chmod and chown fail
// there, and the level saves all the same. The saves run in a child that
// may take a bounded time (a FUSE file system has been seen to hang), and
// the image must be whole afterwards.
TEST(FileReplace, AFileSystemWithoutPermissionsStillSaves)
{
    TempFolder folder;
    FatDisk disk(folder.file("fat"), folder.file("fat.img"));
    if (!disk.mounted) GTEST_SKIP() << "SKIPPED: a FAT disk could not be mounted";
    const std::string path = disk.path + "/level.lvl";
    bool inTime = false;
    const bool saved = runWithin(60, inTime, [&] {
        EXPECT_TRUE(writeLevel(path, gridOfType(1))) << "a new level";
        EXPECT_TRUE(writeLevel(path, gridOfType(6))) << "an existing one";
        EXPECT_EQ(readFile(path), levelOfType(6));
        EXPECT_EQ(folderEntries(disk.path), std::set<std::string>{"level.lvl"});
        return !::testing::Test::HasFailure();
    });
    EXPECT_TRUE(inTime) << "the FAT disk hung";
    EXPECT_TRUE(saved);
    std::string report;
    EXPECT_TRUE(unmountAndCheck(disk, report)) << "the FAT image is damaged:\n" << report;
}

// Files the editor names itself are never written through a link planted
// there: a NAME~ copy replaces the link, a recovery copy won't take the name.
TEST(FileReplace, OwnFilesNeverFollowAPlantedLink)
{
    TempFolder folder;
    writeFile(folder.file("victim"), "not the editor's");
    writeFile(folder.file("level.lvl"), "model");
    chmod(folder.file("level.lvl").c_str(), 0604);
    ASSERT_EQ(symlink("victim", folder.file("level.lvl~").c_str()), 0);
    ASSERT_EQ(symlink("victim", folder.file("taken.lvl").c_str()), 0);

    SaveFile copy;
    ASSERT_EQ(copy.begin(folder.file("level.lvl~"), ReplacedFile::backup, folder.file("level.lvl")),
              FileResult::done);
    writeFile(copy.streamPath(), "the copy");
    ASSERT_EQ(copy.commit(), FileResult::done);
    EXPECT_EQ(readFile(folder.file("level.lvl~")), "the copy");
    EXPECT_EQ(modeOf(folder.file("level.lvl~")), 0604u) << "the mode of the file copied";

    EXPECT_EQ(writeLevelAsNewFile(folder.file("taken.lvl"), gridOfType(1)), FileResult::nameTaken);
    EXPECT_EQ(readFile(folder.file("victim")), "not the editor's");
    ASSERT_EQ(writeLevelAsNewFile(folder.file("new.lvl"), gridOfType(1)), FileResult::done);
    EXPECT_EQ(modeOf(folder.file("new.lvl")), 0600u) << "for the user's eyes only";
    EXPECT_EQ(writeLevelAsNewFile(folder.file("new.lvl"), gridOfType(2)), FileResult::nameTaken);
    EXPECT_EQ(readFile(folder.file("new.lvl")), levelOfType(1));
}

// A device is never taken for a level, whether it refuses the bytes or
// swallows them: the save says it failed.
TEST(FileReplace, ADeviceIsNeverTakenForALevel)
{
    EXPECT_FALSE(writeLevel("/dev/full", gridOfType(3)));
    EXPECT_FALSE(writeBlankLevel("/dev/full"));
    EXPECT_FALSE(writeLevel("/dev/null", gridOfType(3)));
}

// A level written in place, since its folder takes no new file, on a disk
// with no room left for its bytes: the bytes went nowhere, and the save
// says it failed.
TEST(FileReplace, AnInPlaceWriteThatFindsNoRoomIsAFailedSave)
{
    TempFolder folder;
    TinyDisk disk(folder.file("disk"), 64);
    if (!disk.mounted) GTEST_SKIP() << "SKIPPED: mounting a small disk needs root";
    const std::string level = disk.path + "/level.lvl";
    writeFile(level, "");
    ASSERT_EQ(chown(level.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(disk.path.c_str(), 0755), 0);
    fillDisk(disk.path);
    EXPECT_TRUE(runAsUnprivileged([&] { return !writeLevel(level, gridOfType(3)); }))
        << "an in-place write that found no room was reported as stored";
}

// Some file systems refuse to change permissions with EPERM (the kernel's
// vfat among them); the level still saves there, as on one that answers
// ENOSYS.
TEST(FileReplace, AFileSystemThatRefusesPermissionChangesStillSaves)
{
    if (!canRefuseCalls()) GTEST_SKIP() << "SKIPPED: no seccomp filter on this architecture";
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    chmod(path.c_str(), 0640);
    const bool saved = runWithCallsRefused({SYS_chmod, SYS_fchmod, SYS_fchmodat}, EPERM, [&] {
        return writeLevel(path, gridOfType(5)) && writeBlankLevel(folder.file("new.lvl"));
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFile(path), levelOfType(5));
    EXPECT_EQ(readFile(folder.file("new.lvl")), levelOfType(0));
    EXPECT_EQ(folderEntries(folder.path), (std::set<std::string>{"level.lvl", "new.lvl"}));
}

// Another user who may list the folder watches it for new files and opens
// each one at once: a level only its owner may read must never be readable
// through the temporary file of its save, not even for a moment.
TEST(FileReplace, AnotherUserNeverReadsAPrivateLevelThroughATemporaryFile)
{
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: needs root, to watch as another user";
    TempFolder folder;
    const std::string path = folder.file("private.lvl");
    writeFile(path, levelOfType(1));
    chmod(path.c_str(), 0600);
    int ready[2], report[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(report), 0);
    const pid_t watcher = fork();
    if (watcher == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
        const int watch = inotify_init();
        if (watch < 0 || inotify_add_watch(watch, folder.path.c_str(), IN_CREATE) < 0) _exit(4);
        if (write(ready[1], "r", 1) != 1) _exit(5);
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t length = read(watch, events, sizeof events);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                const int opened = open(folder.file(event->name).c_str(), O_RDONLY);
                if (opened >= 0) {
                    close(opened);
                    if (write(report[1], event->name, std::strlen(event->name)) < 0) _exit(6);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }
    close(ready[1]);
    close(report[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the watcher never started";
    for (int save = 0; save < 500; ++save) ASSERT_TRUE(writeLevel(path, gridOfType(save % 7)));
    kill(watcher, SIGKILL);
    waitpid(watcher, nullptr, 0);
    char opened[256] = {};
    EXPECT_EQ(read(report[0], opened, sizeof opened - 1), 0) << "the other user opened " << opened;
    close(ready[0]);
    close(report[0]);
    EXPECT_EQ(modeOf(path), 0600u);
}
