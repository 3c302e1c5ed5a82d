// How a save replaces the level file on the real file system: links,
// permissions, ownership, temporary files, and files the saver may not write.
#include "level/file_replace.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "level/level_file.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

constexpr uid_t kNobody = 65534;

std::set<std::string> folderEntries(const std::string& path)
{
    std::set<std::string> names;
    DIR* directory = opendir(path.c_str());
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    closedir(directory);
    return names;
}

mode_t modeOf(const std::string& path)
{
    struct stat status;
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Runs `save` in a child process without root's right to write any file, so
// file and folder modes bar writing as they do for a user. Returns what the
// save returned.
bool saveAsUnprivileged(const std::function<bool()>& save)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        _exit(save() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "child status " << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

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

// Only the finished file is ever seen under the level's name; no temporary
// file is left after a save that worked or one that failed, and files left by
// a killed save of the same level are cleaned up.
TEST(FileReplace, NoTemporaryFileIsLeftBehind)
{
    TempFolder folder;
    const std::string prefix = temporaryFilePrefix("level.lvl");
    writeFile(folder.file(prefix + "a1b2c3"), "left by a killed save");
    writeFile(folder.file(prefix + "longer-name"), "not one of ours");
    writeFile(folder.file(temporaryFilePrefix("other.lvl") + "a1b2c3"), "another level's");

    ASSERT_TRUE(writeLevel(folder.file("level.lvl"), gridOfType(6)));
    const std::set<std::string> expected = {"level.lvl", prefix + "longer-name",
                                            temporaryFilePrefix("other.lvl") + "a1b2c3"};
    EXPECT_EQ(folderEntries(folder.path), expected);

    mkdir(folder.file("folder.lvl").c_str(), 0755);
    EXPECT_FALSE(writeLevel(folder.file("folder.lvl"), gridOfType(6)));
    std::set<std::string> withFolder = expected;
    withFolder.insert("folder.lvl");
    EXPECT_EQ(folderEntries(folder.path), withFolder);
}

TEST(FileReplace, AReadOnlyLevelIsNeverReplaced)
{
    TempFolder folder;
    chmod(folder.path.c_str(), 0777);  // the folder itself would take a new file
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    chmod(path.c_str(), 0444);

    EXPECT_FALSE(saveAsUnprivileged([&] { return writeLevel(path, gridOfType(2)); }));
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

    EXPECT_TRUE(saveAsUnprivileged([&] { return writeLevel(path, gridOfType(5)); }));
    EXPECT_EQ(readFile(path), levelOfType(5));
    EXPECT_FALSE(
        saveAsUnprivileged([&] { return writeLevel(folder.file("new.lvl"), gridOfType(5)); }));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}

// A root user may write a mode-0444 file, as a plain write would.
TEST(FileReplace, RootMayReplaceAReadOnlyLevel)
{
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: needs root";
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    chmod(path.c_str(), 0444);
    EXPECT_TRUE(writeLevel(path, gridOfType(2)));
    EXPECT_EQ(readFile(path), levelOfType(2));
    EXPECT_EQ(modeOf(path), 0444u);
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
