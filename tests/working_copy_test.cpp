// The working copy on disk: every version whole, for the user alone, in the
// recovery folder; removed or turned into a recovery copy at the end; and
// of the copies left there, only those of the same level whose editor is
// gone are offered, the newest of them, the others kept as recovery copies.
#include "save/working_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

#include "environment_setting.h"
#include "platform/live_mark.h"
#include "save/file_names.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "unprivileged.h"

namespace {

bool startsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// A level in a folder of its own, and recovery copies in a state folder of
// the test's own.
struct LevelWithStateFolder {
    TempFolder folder;
    EnvironmentSetting state{"XDG_STATE_HOME", folder.file("state").c_str()};
    std::string level = folder.file("levels/castle.lvl");
    std::string recovery = folder.file("state/gorvane-editor");

    LevelWithStateFolder()
    {
        makeFolder(folder.file("levels"));
        writeFile(level, levelOfType(0));
    }
};

// Whether the file at `path` is locked by a holder other than a new open of
// it: as a running editor's live mark locks its copy's present version.
bool lockedByItsEditor(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return locked;
}

}  // namespace

TEST(WorkingCopy, EachVersionReplacesTheLastWholeAndForTheUserAlone)
{
    LevelWithStateFolder setting;
    WorkingCopy copy;
    prepareWorkingCopy(copy, identifyLevel(setting.level));
    EXPECT_FALSE(fileExists(setting.recovery)) << "nothing is made before the first version";

    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(1)));
    const std::string first = copy.path;
    EXPECT_TRUE(startsWith(first, setting.recovery + "/castle.unsaved-")) << first;
    EXPECT_EQ(readFile(first), levelOfType(1));
    EXPECT_EQ(modeOf(first), 0600u);
    EXPECT_TRUE(lockedByItsEditor(first)) << "the first version is marked live";

    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(2)));
    EXPECT_EQ(copy.path, first);
    EXPECT_EQ(readFile(first), levelOfType(2));
    EXPECT_TRUE(lockedByItsEditor(first)) << "the next version is marked live";
    EXPECT_EQ(folderEntries(setting.recovery),
              std::set<std::string>{first.substr(first.rfind('/') + 1)});
    EXPECT_TRUE(findEarlierWork(identifyLevel(setting.level), gridOfType(0)).newest.path.empty())
        << "its editor still runs";

    removeWorkingCopy(copy);
    EXPECT_TRUE(folderEntries(setting.recovery).empty());
}

TEST(WorkingCopy, AfterAFailedSaveItBecomesADatedRecoveryCopy)
{
    LevelWithStateFolder setting;
    WorkingCopy copy;
    prepareWorkingCopy(copy, identifyLevel(setting.level));
    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(4)));
    const std::string recoveryCopy = turnIntoRecoveryCopy(copy);
    const std::string name = recoveryCopy.substr(recoveryCopy.rfind('/') + 1);
    EXPECT_TRUE(startsWith(recoveryCopy, setting.recovery + "/castle.2")) << recoveryCopy;
    EXPECT_EQ(folderEntries(setting.recovery), std::set<std::string>{name});
    EXPECT_EQ(readFile(recoveryCopy), levelOfType(4));
    EXPECT_TRUE(findEarlierWork(identifyLevel(setting.level), gridOfType(0)).newest.path.empty())
        << "a recovery copy is no working copy";
}

// A file under a working copy's name, as the editor writes one: for the
// user alone, last written `age` seconds ago.
void plantVersion(const std::string& path, const std::string& text, int age = 0)
{
    writeFile(path, text);
    chmod(path.c_str(), 0600);
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= age;
    times[1] = times[0];
    utimes(path.c_str(), times);
}

std::string nameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// What a later start of the level finds: the working copies of that very
// level, however its path is spelt, whose editor is gone and whose work the
// level doesn't hold already; not another level's of the same name, not a
// live editor's, and nothing that isn't a file the editor could have
// written (a link, another user's file in a shared folder, one others may
// read). The newest is offered, held while it is; the other runs' work
// becomes recovery copies dated by when it was written. A whole version
// whose editor was killed before it got its name counts like any other; a
// version cut short goes.
TEST(WorkingCopy, TheNewestOrphanOfTheSameLevelIsOfferedAndTheOthersKept)
{
    LevelWithStateFolder setting;
    makeFolder(setting.folder.file("elsewhere"));
    writeFile(setting.folder.file("elsewhere/castle.lvl"), levelOfType(0));
    ASSERT_EQ(symlink(setting.folder.file("levels").c_str(), setting.folder.file("link").c_str()),
              0);

    WorkingCopy live, orphan, otherLevel;
    prepareWorkingCopy(live, identifyLevel(setting.level));
    prepareWorkingCopy(orphan, identifyLevel(setting.level));
    prepareWorkingCopy(otherLevel, identifyLevel(setting.folder.file("elsewhere/castle.lvl")));
    ASSERT_TRUE(updateWorkingCopy(live, gridOfType(1)));
    const std::string folder = setting.recovery + "/";
    const std::string older = folder + workingCopyFileName(orphan.namePrefix, "orphan");
    plantVersion(older, levelOfType(2), 3 * 24 * 3600);
    plantVersion(folder + workingCopyFileName(orphan.namePrefix, "saved0"), levelOfType(0));
    plantVersion(folder + workingCopyFileName(orphan.namePrefix, "public"), levelOfType(3));
    chmod((folder + workingCopyFileName(orphan.namePrefix, "public")).c_str(), 0644);
    plantVersion(folder + workingCopyFileName(otherLevel.namePrefix, "others"), levelOfType(3));
    ASSERT_EQ(
        symlink(older.c_str(), (folder + workingCopyFileName(orphan.namePrefix, "linked")).c_str()),
        0);
    const std::string foreign = folder + workingCopyFileName(orphan.namePrefix, "theirs");
    plantVersion(foreign, levelOfType(5));
    ASSERT_EQ(chown(foreign.c_str(), kNobody, kNobody), 0);
    const std::string cutShort =
        folder + temporaryFilePrefix(workingCopyFileName(orphan.namePrefix, "cutsht")) + "abcdef";
    plantVersion(cutShort, levelOfType(4).substr(0, 100));
    const std::string unnamed =
        folder + temporaryFilePrefix(workingCopyFileName(orphan.namePrefix, "unnamd")) + "ghijkl";
    plantVersion(unnamed, levelOfType(6), 60);
    const std::set<std::string> untouched = {
        nameOf(live.path),
        workingCopyFileName(orphan.namePrefix, "public"),
        workingCopyFileName(otherLevel.namePrefix, "others"),
        workingCopyFileName(orphan.namePrefix, "linked"),
        workingCopyFileName(orphan.namePrefix, "theirs"),
    };

    EarlierWorkFound found = findEarlierWork(identifyLevel(setting.level), gridOfType(0));
    ASSERT_FALSE(found.newest.path.empty());
    EXPECT_TRUE(startsWith(found.newest.path, folder + orphan.namePrefix)) << found.newest.path;
    EXPECT_EQ(readFile(found.newest.path), levelOfType(6));
    EXPECT_TRUE(sameTypes(found.newest.grid, gridOfType(6)));
    ASSERT_EQ(found.recoveryCopies.size(), 1u);
    const std::tm written = [] {
        const std::time_t then = std::time(nullptr) - 3 * 24 * 3600;
        return *std::localtime(&then);
    }();
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &written);
    EXPECT_TRUE(startsWith(found.recoveryCopies[0], folder + "castle." + date))
        << found.recoveryCopies[0];
    EXPECT_EQ(readFile(found.recoveryCopies[0]), levelOfType(2));
    std::set<std::string> expected = untouched;
    expected.insert(nameOf(found.newest.path));
    expected.insert(nameOf(found.recoveryCopies[0]));
    EXPECT_EQ(folderEntries(setting.recovery), expected) << "the version cut short is gone";

    EXPECT_TRUE(findEarlierWork(identifyLevel(setting.level), gridOfType(0)).newest.path.empty())
        << "work held by the run that offers it is offered nowhere else";
    letGoOfEarlierWork(found.newest);
    for (const std::string& spelling : {setting.level, setting.folder.file("link/castle.lvl"),
                                        setting.folder.file("levels/../levels/castle.lvl")}) {
        EarlierWorkFound again = findEarlierWork(identifyLevel(spelling), gridOfType(0));
        EXPECT_EQ(again.newest.path, found.newest.path) << spelling;
        EXPECT_TRUE(again.recoveryCopies.empty()) << spelling;
        letGoOfEarlierWork(again.newest);
    }
    EarlierWorkFound whenSaved = findEarlierWork(identifyLevel(setting.level), gridOfType(6));
    EXPECT_NE(whenSaved.newest.path, found.newest.path)
        << "the work the level holds already is no unsaved work";
    letGoOfEarlierWork(whenSaved.newest);
    removeWorkingCopy(live);
}

// A level reached through a link keeps its working copies under the name
// of the file the link leads to, and they are found by either path.
TEST(WorkingCopy, ALevelReachedThroughALinkIsNamedAfterItsFile)
{
    LevelWithStateFolder setting;
    const std::string link = setting.folder.file("levels/shortcut.lvl");
    ASSERT_EQ(symlink(setting.level.c_str(), link.c_str()), 0);
    WorkingCopy copy;
    prepareWorkingCopy(copy, identifyLevel(link));
    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(3)));
    EXPECT_TRUE(startsWith(copy.path, setting.recovery + "/castle.unsaved-")) << copy.path;
    sys::releaseLiveMark(copy.liveMark);  // as if its editor was killed

    EarlierWorkFound found = findEarlierWork(identifyLevel(setting.level), gridOfType(0));
    EXPECT_EQ(found.newest.path, copy.path);
    letGoOfEarlierWork(found.newest);
}

// The versions one run left are one piece of work: a whole version it was
// killed before naming is newer than its copy, which goes. A copy a run
// that saved left empty (its folder took no changes then), or one holding
// what the level holds (killed as it removed it), is no work and goes too,
// before the level changes and makes it look like some; a file under a
// copy's name that holds no level (or a level with more after it) is never
// offered, and left alone.
TEST(WorkingCopy, TheVersionsOfOneRunAreOnePieceOfWork)
{
    LevelWithStateFolder setting;
    WorkingCopy run;
    prepareWorkingCopy(run, identifyLevel(setting.level));
    const std::string folder = setting.recovery + "/";
    makeFolder(setting.folder.file("state"));
    makeFolder(setting.recovery);
    const std::string copyName = workingCopyFileName(run.namePrefix, "run001");
    plantVersion(folder + copyName, levelOfType(1), 10);
    plantVersion(folder + temporaryFilePrefix(copyName) + "abc123", levelOfType(2), 5);
    plantVersion(folder + workingCopyFileName(run.namePrefix, "saved1"), "");
    plantVersion(folder + workingCopyFileName(run.namePrefix, "saved2"), levelOfType(0));
    const std::string garbage = workingCopyFileName(run.namePrefix, "garbag");
    plantVersion(folder + garbage, "garbage\n");
    const std::string grown = workingCopyFileName(run.namePrefix, "grown1");
    plantVersion(folder + grown, levelOfType(3) + "3,3");

    EarlierWorkFound found = findEarlierWork(identifyLevel(setting.level), gridOfType(0));
    EXPECT_TRUE(found.recoveryCopies.empty());
    ASSERT_FALSE(found.newest.path.empty());
    EXPECT_EQ(readFile(found.newest.path), levelOfType(2));
    EXPECT_EQ(folderEntries(setting.recovery),
              (std::set<std::string>{nameOf(found.newest.path), garbage, grown}));
    letGoOfEarlierWork(found.newest);
}

// Taken over, an earlier copy is this run's working copy: marked live at
// once, its later versions written over it, removed when the level is saved.
TEST(WorkingCopy, TakenOverAnEarlierCopyIsThisRunsOwn)
{
    LevelWithStateFolder setting;
    WorkingCopy killed;
    prepareWorkingCopy(killed, identifyLevel(setting.level));
    ASSERT_TRUE(updateWorkingCopy(killed, gridOfType(3)));
    sys::releaseLiveMark(killed.liveMark);

    EarlierWorkFound found = findEarlierWork(identifyLevel(setting.level), gridOfType(0));
    ASSERT_EQ(found.newest.path, killed.path);
    WorkingCopy copy;
    prepareWorkingCopy(copy, identifyLevel(setting.level));
    takeOverEarlierWork(copy, found.newest);
    EXPECT_TRUE(findEarlierWork(identifyLevel(setting.level), gridOfType(0)).newest.path.empty());
    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(4)));
    EXPECT_EQ(copy.path, killed.path);
    EXPECT_EQ(readFile(copy.path), levelOfType(4));
    EXPECT_TRUE(findEarlierWork(identifyLevel(setting.level), gridOfType(0)).newest.path.empty());
    removeWorkingCopy(copy);
    EXPECT_TRUE(folderEntries(setting.recovery).empty());
}

// A folder served through FUSE (bindfs), where each call takes long enough
// that the moments between two calls of a running editor are met; a plain
// folder where bindfs isn't there or doesn't mount.
struct FuseFolder {
    std::string path;
    bool mounted = false;
    FuseFolder(const std::string& source, const std::string& mountPoint) : path(mountPoint)
    {
        makeFolder(source);
        makeFolder(mountPoint);
        const std::string command = "bindfs '" + source + "' '" + mountPoint + "' 2>/dev/null";
        mounted = std::system(command.c_str()) == 0;
    }
    ~FuseFolder()
    {
        if (mounted) std::system(("fusermount -u -z '" + path + "'").c_str());
    }
};

// How many of 300 looks for earlier work of the level, with the recovery
// folder in `state`, take another process's working copy for one, while
// that process writes versions one after the other, as a running editor's
// writer does while its user types.
int offersWhileACopyChanges(const std::string& state, const std::string& level)
{
    EnvironmentSetting setting{"XDG_STATE_HOME", state.c_str()};
    writeFile(level, levelOfType(0));
    struct Writer {
        pid_t pid;
        ~Writer()
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } writer{fork()};
    if (writer.pid == 0) {
        WorkingCopy copy;
        prepareWorkingCopy(copy, identifyLevel(level));
        for (int version = 0;; ++version) updateWorkingCopy(copy, gridOfType(1 + version % 5));
    }
    for (int wait = 0; wait < 1000 && folderEntries(state + "/gorvane-editor").empty(); ++wait) {
        usleep(10000);
    }
    EXPECT_FALSE(folderEntries(state + "/gorvane-editor").empty()) << "nothing written";
    int offered = 0;
    for (int look = 0; look < 300; ++look) {
        EarlierWorkFound found = findEarlierWork(identifyLevel(level), gridOfType(0));
        if (!found.newest.path.empty() || !found.recoveryCopies.empty()) ++offered;
        letGoOfEarlierWork(found.newest);
    }
    return offered;
}

// A running editor's copy is never taken for an orphan, not even at the
// moment one version takes the last one's name and the lock moves on to it.
TEST(WorkingCopy, ARunningEditorsCopyIsNeverOfferedWhileItChanges)
{
    TempFolder folder;
    makeFolder(folder.file("state"));
    EXPECT_EQ(offersWhileACopyChanges(folder.file("state"), folder.file("castle.lvl")), 0)
        << "of 300 looks";
}

// The same on a FUSE file system (bindfs), where a lock may be dropped when
// any other descriptor of the file is closed: the copy's other mark of a
// running editor holds there.
TEST(WorkingCopy, ARunningEditorsCopyIsNeverOfferedWhileItChangesOnAFuseFolder)
{
    TempFolder folder;
    FuseFolder state(folder.file("state-source"), folder.file("state"));
    if (!state.mounted) GTEST_SKIP() << "SKIPPED: bindfs could not mount (./test.sh installs it)";
    EXPECT_EQ(offersWhileACopyChanges(state.path, folder.file("castle.lvl")), 0) << "of 300 looks";
}

TEST(WorkingCopyNames, SayWhichLevelAndEndInLvl)
{
    const std::string tag = levelIdentityTag("/home/someone/levels/castle.lvl");
    EXPECT_EQ(tag.size(), 16u);
    EXPECT_NE(tag, levelIdentityTag("/home/someone/other/castle.lvl"));
    const struct {
        std::string levelName;
        std::string prefix;
    } cases[] = {
        {"castle.lvl", "castle.unsaved-" + tag + "-"},
        {"castle.txt", "castle.unsaved-" + tag + "-"},
        {"castle", "castle.unsaved-" + tag + "-"},
        {".hidden", ".hidden.unsaved-" + tag + "-"},
    };
    for (const auto& c : cases) {
        const std::string prefix = workingCopyNamePrefix(c.levelName, tag);
        EXPECT_EQ(prefix, c.prefix) << c.levelName;
        EXPECT_EQ(workingCopyFileName(prefix, "k3x9qa"), c.prefix + "k3x9qa.lvl");
    }
    // The longest name a folder holds still leaves room for the rest.
    const std::string longest =
        workingCopyFileName(workingCopyNamePrefix(std::string(kMaxFileName, 'x'), tag), "k3x9qa");
    EXPECT_LE(longest.size(), kMaxFileName);
}
