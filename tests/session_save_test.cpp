// The save that ends a session, when the level can't be written: the work
// is wherever the result says, and nowhere has it been lost. A disk that
// takes no more data is a file-size limit here (SIGXFSZ ignored, as the
// editor does), which fails every write of a level's text while renames
// and removals still work, as on a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "environment_setting.h"
#include "platform/live_mark.h"
#include "save/level_save.h"
#include "save/working_copy.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

bool startsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// While it is held, no file can grow past a few bytes: far less than a
// level's text.
struct FullDisk {
    rlimit before{};
    void (*signalBefore)(int) = SIG_DFL;
    FullDisk()
    {
        signalBefore = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        limit.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, signalBefore);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// A level of cells of type 0 in a folder of its own, its recovery folder and
// temporary files there too, and the working copy a run editing it keeps.
struct LevelBeingEdited {
    TempFolder folder;
    EnvironmentSetting state{"XDG_STATE_HOME", folder.file("state").c_str()};
    EnvironmentSetting tmpdir{"TMPDIR", folder.file("temporary").c_str()};
    std::string level = folder.file("castle.lvl");
    std::string recovery = folder.file("state/gorvane-editor");
    WorkingCopy copy;
    LevelBeingEdited()
    {
        makeFolder(folder.file("temporary"));
        writeFile(level, levelOfType(0));
        prepareWorkingCopy(copy, identifyLevel(level));
    }
};

// A run of the level, killed once it had written `grid` as its working
// copy, whose work this run's `copy` then takes over.
void takeOverTheWorkOfAKilledRun(const std::string& level, const LevelGrid& grid, WorkingCopy& copy)
{
    WorkingCopy killed;
    prepareWorkingCopy(killed, identifyLevel(level));
    ASSERT_TRUE(updateWorkingCopy(killed, grid));
    sys::releaseLiveMark(killed.liveMark);
    EarlierWorkFound found = findEarlierWork(identifyLevel(level), gridOfType(0));
    ASSERT_EQ(found.newest.path, killed.path);
    takeOverEarlierWork(copy, found.newest);
}

const char* nameOf(SessionSaveResult result)
{
    switch (result) {
    case SessionSaveResult::saved: return "saved";
    case SessionSaveResult::alreadyHeld: return "alreadyHeld";
    case SessionSaveResult::recovered: return "recovered";
    case SessionSaveResult::earlierVersion: return "earlierVersion";
    case SessionSaveResult::notSaved: return "notSaved";
    }
    return "?";
}

}  // namespace

// Versions of the working copy are written (or refused by the full disk)
// while the user edits, version N holding cells of type N; then the disk is
// full when the session ends. A copy that holds the last changes becomes
// the recovery copy under a dated name, even when a version before them was
// refused; one a version behind stays where it is, as the only copy of the
// work, and the result says so; with no copy at all, nothing claims one.
// An earlier run's copy taken over holds the grid it was read with.
TEST(SessionSave, OnAFullDiskTheWorkIsWhereTheResultSays)
{
    enum Version { written, refused, takenOver };
    const struct {
        const char* what;
        std::vector<Version> versions;
        SessionSaveResult result;
        int heldType;  // what the work's path holds: the type of that version
    } cases[] = {
        {"every version written", {written, written}, SessionSaveResult::recovered, 2},
        {"a version refused, the next written over the copy",
         {written, refused, written},
         SessionSaveResult::recovered,
         3},
        {"the last version refused", {written, refused}, SessionSaveResult::earlierVersion, 1},
        {"no version ever written", {refused}, SessionSaveResult::notSaved, 0},
        {"an earlier run's copy taken over", {takenOver}, SessionSaveResult::recovered, 1},
    };
    for (const auto& c : cases) {
        LevelBeingEdited work;
        const std::string& level = work.level;
        const std::string& recovery = work.recovery;
        WorkingCopy& copy = work.copy;

        int type = 0;
        for (const Version version : c.versions) {
            ++type;
            if (version == written) {
                ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(type))) << c.what;
            } else if (version == takenOver) {
                takeOverTheWorkOfAKilledRun(level, gridOfType(type), copy);
            } else {
                const FullDisk full;
                updateWorkingCopy(copy, gridOfType(type));
            }
        }
        const std::string workingCopyPath = copy.path;
        LevelSave save;
        save.expected = {true, levelOfType(0)};
        std::string workPath;
        SessionSaveResult result;
        {
            const FullDisk full;
            result = saveLevelOrRecoverTheWork(level, gridOfType(type), save, copy, workPath);
        }

        EXPECT_STREQ(nameOf(result), nameOf(c.result)) << c.what;
        EXPECT_EQ(readFile(level), levelOfType(0)) << c.what;
        const std::set<std::string> left = folderEntries(recovery);
        if (c.result == SessionSaveResult::notSaved) {
            EXPECT_EQ(workPath, "") << c.what;
            EXPECT_TRUE(left.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(readFile(workPath), levelOfType(c.heldType)) << c.what << ": " << workPath;
        EXPECT_EQ(left, std::set<std::string>{workPath.substr(workPath.rfind('/') + 1)}) << c.what;
        if (c.result == SessionSaveResult::recovered) {
            EXPECT_TRUE(startsWith(workPath, recovery + "/castle.2")) << c.what << ": " << workPath;
        } else {
            EXPECT_EQ(workPath, workingCopyPath) << c.what;
        }
        EXPECT_TRUE(folderEntries(work.folder.file("temporary")).empty()) << c.what;
    }
}

// A level that can't be written (a folder is where it was) on a disk with
// room: a copy that holds the last changes becomes the recovery copy; where
// it is a version behind, or there is none, a new recovery copy holds the
// work, and no working copy is left to be offered as unsaved work later.
TEST(SessionSave, WhereTheLevelCannotBeWrittenOneRecoveryCopyHoldsTheWork)
{
    const struct {
        const char* what;
        bool lastVersionRefused;
    } cases[] = {
        {"the copy holds the last changes", false},
        {"the copy is a version behind", true},
    };
    for (const auto& c : cases) {
        LevelBeingEdited work;
        const std::string& level = work.level;
        const std::string& recovery = work.recovery;
        WorkingCopy& copy = work.copy;
        ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(1))) << c.what;
        const int edited = c.lastVersionRefused ? 2 : 1;  // the grid's last changes
        if (c.lastVersionRefused) {
            const FullDisk full;
            updateWorkingCopy(copy, gridOfType(2));
        }
        const std::string workingCopyName = copy.path.substr(copy.path.rfind('/') + 1);
        std::remove(level.c_str());
        makeFolder(level);
        LevelSave save;
        save.expected = {true, levelOfType(0)};
        std::string workPath;

        const SessionSaveResult result =
            saveLevelOrRecoverTheWork(level, gridOfType(edited), save, copy, workPath);

        EXPECT_STREQ(nameOf(result), nameOf(SessionSaveResult::recovered)) << c.what;
        EXPECT_TRUE(startsWith(workPath, recovery + "/castle.2")) << c.what << ": " << workPath;
        EXPECT_EQ(readFile(workPath), levelOfType(edited)) << c.what;
        EXPECT_EQ(folderEntries(recovery),
                  std::set<std::string>{workPath.substr(workPath.rfind('/') + 1)})
            << c.what << ": the working copy " << workingCopyName << " was left";
    }
}

// A level that was missing when it was read holds none of the work, even
// where a file that reads as the same grid was put there since: when the
// save fails, the work goes to a recovery copy.
TEST(SessionSave, ALevelMissingWhenReadNeverHoldsTheWork)
{
    TempFolder folder;
    const EnvironmentSetting state("XDG_STATE_HOME", folder.file("state").c_str());
    const std::string level = folder.file("castle.lvl");
    const std::string recovery = folder.file("state/gorvane-editor");
    WorkingCopy copy;
    prepareWorkingCopy(copy, identifyLevel(level));
    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(0)));  // changed, and back
    writeFile(level, levelOfType(0));
    LevelSave save;
    save.expected = {false, ""};
    std::string workPath;
    SessionSaveResult result;
    {
        const FullDisk full;
        result = saveLevelOrRecoverTheWork(level, gridOfType(0), save, copy, workPath);
    }

    EXPECT_STREQ(nameOf(result), nameOf(SessionSaveResult::recovered));
    EXPECT_TRUE(startsWith(workPath, recovery + "/castle.2")) << workPath;
    EXPECT_EQ(readFile(workPath), levelOfType(0));
}
