// The rules a save of a level keeps on a real POSIX file system, shared
// with others: saves of one level in two processes take turns, links and
// special files in shared folders are never written through, the level
// keeps its owner, group, mode, ACL and extended attributes, and a
// file-size limit fails like a full disk.
// The cases of other users run as root, with children that are not.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "child_step.h"
#include "save/level_save.h"
#include "save/recovery_copy.h"
#include "save/save_file.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "unprivileged.h"

namespace {

constexpr uid_t kOtherUser = 65533;  // neither root nor the saver (nobody)
constexpr gid_t kSharedGroup = 4242;
constexpr unsigned kHangGuardSeconds = 120;  // only ever reached by a save that hangs

struct User {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};
const User kNobodyAlone{kNobody, kNobody, {}};

// Runs `step` in a child process as `user` and returns what it returned. A
// child that hangs is ended by its alarm, which fails the test.
bool runAs(const User& user, const std::function<bool()>& step)
{
    return runInChildProcess(
        step,
        [&] {
            return setgroups(user.groups.size(), user.groups.data()) == 0 &&
                   setgid(user.gid) == 0 && setuid(user.uid) == 0;
        },
        kHangGuardSeconds);
}

bool isRoot()
{
    return geteuid() == 0;
}

struct stat statusOf(const std::string& path)
{
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
}

std::string attributeOf(const std::string& path, const char* name)
{
    char value[4096];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string() : std::string(value, static_cast<std::size_t>(size));
}

LevelSave expecting(const std::string& contents)
{
    LevelSave save;
    save.expected.exists = true;
    save.expected.contents = contents;
    return save;
}

// Two saves of one level started at the same moment, each expecting the
// level both read. Each child process waits at the pipe until it closes.
void saveTogether(const std::string& path, const User* user, bool (&saved)[2])
{
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (int which = 0; which < 2; ++which) {
        children[which] = fork();
        if (children[which] == 0) {
            alarm(kHangGuardSeconds);
            close(gate[1]);
            if (user != nullptr &&
                (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0)) {
                _exit(3);
            }
            char byte;
            [[maybe_unused]] const ssize_t opened = read(gate[0], &byte, 1);
            LevelSave save = expecting(levelOfType(1));
            _exit(writeLevel(path, gridOfType(2 + which), &save) ? 0 : 1);
        }
    }
    close(gate[0]);
    close(gate[1]);
    for (int which = 0; which < 2; ++which) {
        int status = 0;
        waitpid(children[which], &status, 0);
        saved[which] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
}

}  // namespace

// Both saves work and neither edit is lost: the later one finds the level
// changed on disk and keeps it as NAME~. Nothing else is left in the
// folder. In a folder that can only be searched and written, the lock is
// held by the level itself.
TEST(FileReplaceRules, TwoSavesOfOneLevelTakeTurns)
{
    constexpr int kRounds = 200;
    const struct {
        const char* what;
        mode_t folderMode;
        bool unprivileged;
    } cases[] = {
        {"a folder that may be read", 0755, false},
        {"a folder that may only be searched and written", 0333, true},
    };
    for (const auto& c : cases) {
        if (c.unprivileged && !isRoot()) continue;
        TempFolder base;
        const std::string folder = base.file("levels");
        makeFolder(folder);
        const uid_t saver = c.unprivileged ? kNobody : getuid();
        ASSERT_EQ(chown(folder.c_str(), saver, saver), 0);
        const std::string path = folder + "/shared.lvl";
        const std::set<std::string> bothEdits = {levelOfType(2), levelOfType(3)};
        for (int round = 0; round < kRounds; ++round) {
            chmod(folder.c_str(), 0755);
            writeFile(path, levelOfType(1));
            ASSERT_EQ(chown(path.c_str(), saver, saver), 0);
            std::remove((path + "~").c_str());
            chmod(folder.c_str(), c.folderMode);
            bool saved[2];
            saveTogether(path, c.unprivileged ? &kNobodyAlone : nullptr, saved);
            chmod(folder.c_str(), 0755);
            ASSERT_TRUE(saved[0] && saved[1]) << c.what << ", round " << round;
            ASSERT_EQ(folderEntries(folder), (std::set<std::string>{"shared.lvl", "shared.lvl~"}))
                << c.what << ", round " << round;
            ASSERT_EQ((std::set<std::string>{readFile(path), readFile(path + "~")}), bothEdits)
                << c.what << ", round " << round;
        }
    }
}

// In a sticky folder anyone may write to (as /tmp), another user's link is
// not followed, and at save time a level is a regular file or nothing: a
// FIFO or a device, or a link to one, is never written, and never holds
// the save up, not even a FIFO already full. Links of the user's own, or of
// the folder's owner, are followed.
TEST(FileReplaceRules, SharedFoldersAndSpecialFilesAreNeverWrittenThrough)
{
    if (!isRoot()) GTEST_SKIP() << "SKIPPED: needs root, for the other users";
    TempFolder base;
    const std::string shared = base.file("shared");
    makeFolder(shared);
    chmod(shared.c_str(), 01777);
    const std::string victim = base.file("victim.lvl");
    writeFile(victim, "the user's own file");
    ASSERT_EQ(chown(victim.c_str(), kNobody, kNobody), 0);

    const auto plantLink = [&](const std::string& name, const std::string& to, uid_t owner) {
        const std::string link = shared + "/" + name;
        ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), owner, owner), 0);
    };
    plantLink("others-link.lvl", victim, kOtherUser);
    plantLink("others-null.lvl", "/dev/null", kOtherUser);
    plantLink("own-null.lvl", "/dev/null", kNobody);
    ASSERT_EQ(mkfifo((shared + "/empty-fifo.lvl").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo((shared + "/full-fifo.lvl").c_str(), 0666), 0);
    plantLink("own-fifo.lvl", shared + "/full-fifo.lvl", kNobody);
    // A FIFO that already holds all a pipe takes: a write into it would
    // wait for a reader for good.
    const int fifo = open((shared + "/full-fifo.lvl").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    const std::string block(4096, 'x');
    std::size_t held = 0;
    for (ssize_t wrote; (wrote = write(fifo, block.data(), block.size())) > 0;) held += wrote;
    ASSERT_GE(held, 65536u);

    for (const char* name : {"others-link.lvl", "others-null.lvl", "own-null.lvl", "empty-fifo.lvl",
                             "full-fifo.lvl", "own-fifo.lvl"}) {
        EXPECT_FALSE(runAs(kNobodyAlone, [&] {
            return writeLevel(shared + "/" + name, gridOfType(4));
        })) << name;
    }
    EXPECT_EQ(readFile(victim), "the user's own file");
    std::size_t stillHeld = 0;
    char chunk[4096];
    for (ssize_t got; (got = read(fifo, chunk, sizeof chunk)) > 0;) stillHeld += got;
    close(fifo);
    EXPECT_EQ(stillHeld, held) << "nothing was written into the FIFO";

    plantLink("own-link.lvl", victim, kNobody);
    plantLink("folder-owners-link.lvl", base.file("root's.lvl"), 0);
    EXPECT_TRUE(
        runAs(kNobodyAlone, [&] { return writeLevel(shared + "/own-link.lvl", gridOfType(5)); }));
    EXPECT_EQ(readFile(victim), levelOfType(5));
    chmod(base.path.c_str(), 0777);  // so the user may make the file the link names
    EXPECT_TRUE(runAs(kNobodyAlone, [&] {
        return writeLevel(shared + "/folder-owners-link.lvl", gridOfType(6));
    }));
    EXPECT_EQ(readFile(base.file("root's.lvl")), levelOfType(6));
    const std::set<std::string> planted = {
        "others-link.lvl", "others-null.lvl", "own-null.lvl", "empty-fifo.lvl",
        "full-fifo.lvl",   "own-fifo.lvl",    "own-link.lvl", "folder-owners-link.lvl"};
    EXPECT_EQ(folderEntries(shared), planted) << "no temporary file is left";
}

// Another user's level, writable through a group the saver shares: a new
// file could not have its owner, so the level is written in place, and the
// caller is told to keep its old contents first. A level of the saver's own
// keeps its group when replaced.
TEST(FileReplaceRules, ALevelKeepsItsOwnerGroupAndMode)
{
    if (!isRoot()) GTEST_SKIP() << "SKIPPED: needs root, for the other users";
    TempFolder base;
    const std::string folder = base.file("group");
    makeFolder(folder);
    ASSERT_EQ(chown(folder.c_str(), kOtherUser, kSharedGroup), 0);
    chmod(folder.c_str(), 02775);  // the group may make files in it too
    const User member{kNobody, kNobody, {kSharedGroup}};

    const std::string others = folder + "/others.lvl";
    writeFile(others, levelOfType(1));
    ASSERT_EQ(chown(others.c_str(), kOtherUser, kSharedGroup), 0);
    chmod(others.c_str(), 0660);
    const ino_t before = statusOf(others).st_ino;
    EXPECT_TRUE(runAs(member, [&] {
        SaveFile file;
        if (file.begin(others) != FileResult::done) return false;
        const bool inPlace = file.writesInPlace() && file.oldContentsNeedCopy();
        writeFile(file.streamPath(), levelOfType(2));
        return file.commit() == FileResult::done && inPlace;
    }));
    EXPECT_TRUE(runAs(member, [&] { return writeLevel(others, gridOfType(3)); }));
    EXPECT_EQ(readFile(others), levelOfType(3));
    const struct stat kept = statusOf(others);
    EXPECT_EQ(kept.st_uid, kOtherUser);
    EXPECT_EQ(kept.st_gid, kSharedGroup);
    EXPECT_EQ(kept.st_mode & 07777, 0660u);
    EXPECT_EQ(kept.st_ino, before) << "written in place";

    const std::string own = folder + "/own.lvl";
    writeFile(own, levelOfType(1));
    ASSERT_EQ(chown(own.c_str(), kNobody, kSharedGroup), 0);
    chmod(own.c_str(), 0640);
    const ino_t ownBefore = statusOf(own).st_ino;
    EXPECT_TRUE(runAs(member, [&] { return writeLevel(own, gridOfType(4)); }));
    const struct stat ownKept = statusOf(own);
    EXPECT_EQ(ownKept.st_uid, kNobody);
    EXPECT_EQ(ownKept.st_gid, kSharedGroup);
    EXPECT_EQ(ownKept.st_mode & 07777, 0640u);
    EXPECT_NE(ownKept.st_ino, ownBefore) << "replaced by a new file";
    EXPECT_EQ(folderEntries(folder), (std::set<std::string>{"others.lvl", "own.lvl"}));
}

// An ACL entry and an extended attribute stay with the level and go with
// its NAME~ copy; the mode (and the ACL's mask) stays as it was.
TEST(FileReplaceRules, ALevelKeepsItsAclAndExtendedAttributes)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    chmod(path.c_str(), 0640);
    const std::string acl = "setfacl -m u:" + std::to_string(kOtherUser) + ":rw '" + path + "'";
    ASSERT_EQ(std::system(acl.c_str()), 0) << "setfacl (Debian's acl) is needed";
    ASSERT_EQ(setxattr(path.c_str(), "user.author", "someone", 7, 0), 0);
    const std::string aclBefore = attributeOf(path, "system.posix_acl_access");
    ASSERT_FALSE(aclBefore.empty());
    const mode_t modeBefore = modeOf(path);

    ASSERT_TRUE(writeLevel(path, gridOfType(2)));
    EXPECT_EQ(readFile(path), levelOfType(2));
    EXPECT_EQ(attributeOf(path, "system.posix_acl_access"), aclBefore);
    EXPECT_EQ(attributeOf(path, "user.author"), "someone");
    EXPECT_EQ(modeOf(path), modeBefore);

    LevelSave save = expecting(levelOfType(0));
    ASSERT_TRUE(writeLevel(path, gridOfType(3), &save));
    ASSERT_EQ(save.kept.backupPath, path + "~");
    EXPECT_EQ(readFile(path + "~"), levelOfType(2));
    EXPECT_EQ(attributeOf(path + "~", "system.posix_acl_access"), aclBefore);
    EXPECT_EQ(attributeOf(path + "~", "user.author"), "someone");
}

// In a sticky folder anyone may write to, a regular file another user put
// under the level's name is not written into; one of the user's own or of
// the folder's owner is.
TEST(FileReplaceRules, AnotherUsersFileInASharedFolderIsNotWritten)
{
    if (!isRoot()) GTEST_SKIP() << "SKIPPED: needs root, for the other users";
    TempFolder base;
    const std::string shared = base.file("shared");
    makeFolder(shared);
    chmod(shared.c_str(), 01777);
    for (const auto& [owner, saved] :
         {std::pair{kOtherUser, false}, std::pair{uid_t{0}, true}, std::pair{kNobody, true}}) {
        const std::string path = shared + "/planted-by-" + std::to_string(owner) + ".lvl";
        writeFile(path, "planted");
        ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
        chmod(path.c_str(), 0666);
        EXPECT_EQ(runAs(kNobodyAlone, [&] { return writeLevel(path, gridOfType(4)); }), saved)
            << owner;
        EXPECT_EQ(readFile(path), saved ? levelOfType(4) : "planted") << owner;
    }
}

// A folder's default ACL goes to every file made in it, the temporary file
// too: a level that had no ACL must not get one by being saved.
TEST(FileReplaceRules, AFoldersDefaultAclNeverWidensALevel)
{
    TempFolder folder;
    const std::string acl =
        "setfacl -d -m u:" + std::to_string(kOtherUser) + ":rw '" + folder.path + "'";
    ASSERT_EQ(std::system(acl.c_str()), 0) << "setfacl (Debian's acl) is needed";
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    // Made in the folder, it has the folder's ACL: taken off, as a level
    // copied in from elsewhere would be.
    ASSERT_TRUE(removexattr(path.c_str(), "system.posix_acl_access") == 0 || errno == ENODATA);
    chmod(path.c_str(), 0640);

    ASSERT_TRUE(writeLevel(path, gridOfType(2)));
    EXPECT_EQ(readFile(path), levelOfType(2));
    EXPECT_EQ(getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0), -1);
    EXPECT_EQ(modeOf(path), 0640u);
}

// Without /proc (a container, a chroot) the stream can't reopen a file
// through its descriptor: saves and the NAME~ copies they read still work.
TEST(FileReplaceRules, SavesWorkWithoutProc)
{
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: needs root, to hide /proc";
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0) {
            _exit(3);
        }
        if (access("/proc/self/fd", F_OK) == 0) _exit(4);
        LevelSave save = expecting(levelOfType(0));
        const bool saved =
            writeLevel(path, gridOfType(2), &save) && save.kept.backupPath == path + "~";
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << "no mount namespace: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(path), levelOfType(2));
    EXPECT_EQ(readFile(path + "~"), levelOfType(1));
    EXPECT_EQ(folderEntries(folder.path), (std::set<std::string>{"level.lvl", "level.lvl~"}));
}

// A folder that takes no new file: an existing level is written in place,
// and its old contents must be kept first, unless there were none.
TEST(FileReplaceRules, WritingInPlaceAsksForTheOldContentsToBeKept)
{
    TempFolder folder;
    writeFile(folder.file("level.lvl"), levelOfType(1));
    writeFile(folder.file("empty.lvl"), "");
    writeFile(folder.file("byte.lvl"), "1");
    for (const char* name : {"level.lvl", "empty.lvl", "byte.lvl"}) {
        chmod(folder.file(name).c_str(), 0666);
    }
    chmod(folder.path.c_str(), 0555);
    // One at a time: each save finishes before the next begins. A single
    // byte is contents too.
    for (const auto& [name, asked] : {std::pair{"level.lvl", true}, std::pair{"empty.lvl", false},
                                      std::pair{"byte.lvl", true}}) {
        EXPECT_TRUE(runAsUnprivileged([&, name = name, asked = asked] {
            SaveFile file;
            if (file.begin(folder.file(name)) != FileResult::done) return false;
            const bool inPlace = file.writesInPlace();
            const bool keepAsked = file.oldContentsNeedCopy();
            file.fail();
            return file.commit() != FileResult::done && inPlace && keepAsked == asked;
        })) << name;
    }
    EXPECT_EQ(readFile(folder.file("level.lvl")), levelOfType(1));
}

// With a file-size limit (and SIGXFSZ ignored, as the editor does), a save
// fails as on a full disk: the old level stays, no temporary file is left.
TEST(FileReplaceRules, AFileSizeLimitFailsLikeAFullDisk)
{
    TempFolder folder;
    writeFile(folder.file("level.lvl"), levelOfType(1));
    EXPECT_TRUE(runAs(User{getuid(), getgid(), {}}, [&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        return !writeLevel(folder.file("level.lvl"), gridOfType(2)) &&
               !writeLevel(folder.file("new.lvl"), gridOfType(2)) &&
               writeLevelAsNewFile(folder.file("copy.lvl"), gridOfType(2)) == FileResult::failed;
    }));
    EXPECT_EQ(readFile(folder.file("level.lvl")), levelOfType(1));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}
