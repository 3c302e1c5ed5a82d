// The working copy's files as a later start meets them: the level's work
// found under every spelling of its path, nothing left behind when the copy
// moves to another folder, recovery copies that never replace one another,
// names that only look like a working copy's left alone, and versions that
// hold no more descriptors than the first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "environment_setting.h"
#include "save/file_names.h"
#include "save/working_copy.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "tiny_disk.h"

namespace {

bool startsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

std::string nameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// A level in a folder of its own; working and recovery copies in a state
// folder of the test's own, and a temporary folder of its own after it.
struct Setting {
    TempFolder folder;
    std::string level = folder.file("levels/castle.lvl");
    std::string recovery = folder.file("state/gorvane-editor");
    std::string temporary = folder.file("temporary");
    EnvironmentSetting state{"XDG_STATE_HOME", folder.file("state").c_str()};
    EnvironmentSetting tmpdir{"TMPDIR", temporary.c_str()};

    Setting()
    {
        makeFolder(folder.file("levels"));
        makeFolder(temporary);
        writeFile(level, levelOfType(0));
    }
};

// A file as the editor writes its copies: for the user alone, last written
// at `when` (whole seconds).
void plantCopy(const std::string& path, const std::string& text, std::time_t when)
{
    writeFile(path, text);
    chmod(path.c_str(), 0600);
    const timeval times[2] = {{when, 0}, {when, 0}};
    utimes(path.c_str(), times);
}

// The dated name of a recovery copy of castle.lvl made at `when`; from the
// second attempt on, with "-N" after the date.
std::string datedName(std::time_t when, int attempt)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", std::localtime(&when));
    const std::string tag = attempt > 1 ? "-" + std::to_string(attempt) : "";
    return std::string("castle.") + stamp + tag + ".lvl";
}

// What an editor killed at once after its first version leaves: the
// version, whose live mark went with the process. Written in a child from
// `folder`, as if the editor had been started there.
void leaveWorkOfAKilledRun(const std::string& folder, const std::string& levelPath, int type)
{
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(2);
        WorkingCopy copy;
        prepareWorkingCopy(copy, identifyLevel(levelPath));
        _exit(updateWorkingCopy(copy, gridOfType(type)) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace

// However the path of a level is spelt (relative, through a link to its
// folder or to the file itself, under the link's own name or the file's,
// with ".."), and whether or not the level is on disk yet, the work a
// killed editor left is found at the next start under the level's plain
// path.
TEST(WorkingCopyFiles, TheWorkIsFoundUnderEverySpellingOfTheLevel)
{
    Setting setting;
    makeFolder(setting.folder.file("others"));
    const std::string& base = setting.folder.path;
    ASSERT_EQ(symlink("levels", setting.folder.file("link").c_str()), 0);
    ASSERT_EQ(symlink("../levels/castle.lvl", setting.folder.file("others/castle.lvl").c_str()), 0);
    ASSERT_EQ(symlink("castle.lvl", setting.folder.file("levels/shortcut.lvl").c_str()), 0);
    const struct {
        const char* spelling;  // from the test's folder
        const char* level;     // the level's plain path there
    } cases[] = {
        {"levels/castle.lvl", "levels/castle.lvl"},
        {"link/castle.lvl", "levels/castle.lvl"},
        {"others/castle.lvl", "levels/castle.lvl"},
        {"levels/shortcut.lvl", "levels/castle.lvl"},
        {"others/../levels/castle.lvl", "levels/castle.lvl"},
        {"levels/new.lvl", "levels/new.lvl"},
        {"link/new.lvl", "levels/new.lvl"},
        {"./levels/new.lvl", "levels/new.lvl"},
        {"others/../levels/new.lvl", "levels/new.lvl"},
    };
    int type = 1;
    for (const auto& c : cases) {
        leaveWorkOfAKilledRun(base, c.spelling, type);
        const std::string level = setting.folder.file(c.level);
        const LevelGrid onDisk = fileExists(level) ? gridOfType(0) : LevelGrid{};
        EarlierWorkFound found = findEarlierWork(identifyLevel(level), onDisk);
        EXPECT_EQ(found.newest.path.empty() ? "(nothing found)" : readFile(found.newest.path),
                  levelOfType(type))
            << c.spelling;
        EXPECT_TRUE(found.recoveryCopies.empty()) << c.spelling;
        letGoOfEarlierWork(found.newest);
        for (const std::string& name : folderEntries(setting.recovery)) {
            std::remove((setting.recovery + "/" + name).c_str());
        }
        type = type % 9 + 1;
    }
}

// When the copy's folder stops taking versions (its disk full), the next
// version goes to the next folder, and the one before is removed: once the
// level is saved, nothing is left that a later start would offer.
TEST(WorkingCopyFiles, MovedToTheNextFolderItLeavesNoVersionBehind)
{
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: mounting a small tmpfs needs root";
    Setting setting;
    TinyDisk disk(setting.folder.file("state"), 64);
    if (!disk.mounted) GTEST_SKIP() << "SKIPPED: mounting a small tmpfs was refused";
    WorkingCopy copy;
    prepareWorkingCopy(copy, identifyLevel(setting.level));
    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(1)));
    ASSERT_TRUE(startsWith(copy.path, setting.recovery + "/")) << copy.path;
    fillDisk(disk.path);

    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(2)));
    EXPECT_TRUE(startsWith(copy.path, setting.temporary + "/")) << copy.path;
    EXPECT_EQ(readFile(copy.path), levelOfType(2));
    EXPECT_TRUE(folderEntries(setting.recovery).empty()) << "a version left in the full folder";

    removeWorkingCopy(copy);  // the level was saved
    EXPECT_TRUE(folderEntries(setting.temporary).empty());
    EarlierWorkFound found = findEarlierWork(identifyLevel(setting.level), gridOfType(2));
    EXPECT_EQ(found.newest.path, "") << "offered at the next start";
    EXPECT_TRUE(found.recoveryCopies.empty());
    letGoOfEarlierWork(found.newest);
}

// A working copy that becomes a recovery copy (after a failed save, or as
// the work of an earlier run that isn't the one offered) takes the next
// dated name where someone's copy already has the first: it never keeps
// its working copy's name, and never replaces the copy that was there.
TEST(WorkingCopyFiles, ATakenDatedNameNeverStopsOrReplacesARecoveryCopy)
{
    const std::time_t now = std::time(nullptr);
    const std::time_t earlier = now - 3 * 24 * 3600;
    const struct {
        const char* what;
        std::vector<std::time_t> taken;  // dated names already taken, at these times
        // Makes the recovery copy of work of type 4; returns its path.
        std::function<std::string(const Setting&)> recoveryCopy;
    } cases[] = {
        {"a failed save's working copy",
         [&] {
             std::vector<std::time_t> times;  // while the test may run
             for (std::time_t second = now - 1; second < now + 120; ++second) {
                 times.push_back(second);
             }
             return times;
         }(),
         [](const Setting& setting) {
             WorkingCopy copy;
             prepareWorkingCopy(copy, identifyLevel(setting.level));
             if (!updateWorkingCopy(copy, gridOfType(4))) return std::string("(no version)");
             return turnIntoRecoveryCopy(copy);
         }},
        {"an earlier run's work, not the newest",
         {earlier},
         [&](const Setting& setting) {
             WorkingCopy names;
             prepareWorkingCopy(names, identifyLevel(setting.level));
             makeFolder(setting.folder.file("state"));
             makeFolder(setting.recovery);
             const std::string folder = setting.recovery + "/";
             plantCopy(folder + workingCopyFileName(names.namePrefix, "older1"), levelOfType(4),
                       earlier);
             plantCopy(folder + workingCopyFileName(names.namePrefix, "newer1"), levelOfType(5),
                       now - 60);
             EarlierWorkFound found = findEarlierWork(identifyLevel(setting.level), gridOfType(0));
             letGoOfEarlierWork(found.newest);
             if (found.recoveryCopies.size() != 1) return std::string("(not one recovery copy)");
             return found.recoveryCopies[0];
         }},
    };
    for (const auto& c : cases) {
        Setting setting;
        makeFolder(setting.folder.file("state"));
        makeFolder(setting.recovery);
        std::set<std::string> planted;
        for (const std::time_t when : c.taken) {
            plantCopy(setting.recovery + "/" + datedName(when, 1), "someone's copy\n", when);
            planted.insert(datedName(when, 1));
        }
        const std::string path = c.recoveryCopy(setting);
        const std::string name = nameOf(path);
        EXPECT_EQ(planted.count(name), 0u) << c.what << ": " << path;
        EXPECT_TRUE(startsWith(path, setting.recovery + "/castle.2")) << c.what << ": " << path;
        EXPECT_EQ(readFile(path), levelOfType(4)) << c.what;
        for (const std::string& taken : planted) {
            EXPECT_EQ(readFile(setting.recovery + "/" + taken), "someone's copy\n")
                << c.what << ": " << taken;
        }
    }
}

// Only a working copy's own names count as one: a whole level for the user
// alone under a name that begins like one, but whose random part is longer
// or shorter, or which ends otherwise, is no one's work to offer, and is
// left as it is.
TEST(WorkingCopyFiles, NamesThatOnlyLookLikeAWorkingCopysAreLeftAlone)
{
    Setting setting;
    WorkingCopy names;
    prepareWorkingCopy(names, identifyLevel(setting.level));
    makeFolder(setting.folder.file("state"));
    makeFolder(setting.recovery);
    const std::string& prefix = names.namePrefix;
    const std::set<std::string> planted = {
        prefix + "abcdefg.lvl",      prefix + "abcde.lvl", prefix + "abcdef.lvl.lvl",
        prefix + "abcdef.lvl~",      prefix + "abcdefx",   prefix + ".lvl",
        prefix + "abcdefabcdef.lvl",
    };
    for (const std::string& name : planted) {
        plantCopy(setting.recovery + "/" + name, levelOfType(3), std::time(nullptr) - 60);
    }

    EarlierWorkFound found = findEarlierWork(identifyLevel(setting.level), gridOfType(0));
    EXPECT_EQ(found.newest.path, "");
    EXPECT_TRUE(found.recoveryCopies.empty());
    letGoOfEarlierWork(found.newest);
    EXPECT_EQ(folderEntries(setting.recovery), planted);
    for (const std::string& name : planted) {
        EXPECT_EQ(readFile(setting.recovery + "/" + name), levelOfType(3)) << name;
    }
}

// Each version hands its live mark on to the next: however many versions
// are written, the copy holds no more descriptors than after the first. An
// editor under a tight limit of descriptors (set here a few above what the
// test holds) still writes hundreds of them.
TEST(WorkingCopyFiles, VersionAfterVersionHoldsNoMoreDescriptors)
{
    Setting setting;
    const pid_t child = fork();
    if (child == 0) {
        int highest = 0;
        for (int fd = 0; fd < 4096; ++fd) {
            if (fcntl(fd, F_GETFD) != -1) highest = fd;
        }
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(highest + 1 + 16);
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
        WorkingCopy copy;
        prepareWorkingCopy(copy, identifyLevel(setting.level));
        for (int version = 0; version < 300; ++version) {
            if (!updateWorkingCopy(copy, gridOfType(1 + version % 9))) _exit(10 + version % 100);
        }
        removeWorkingCopy(copy);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "0: all written; 10 + N: version N (mod 100) failed";
}
