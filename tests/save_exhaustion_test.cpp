// Saving when memory runs out: at whichever allocation a save meets the end
// of memory, it fails as a whole and says where the work is, and lets go
// of each of its files once. Every allocation of the save is made to fail
// in turn, from the first on (support/failing_allocations.h), until a save
// meets none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <new>
#include <set>
#include <string>

#include "closed_descriptors.h"
#include "environment_setting.h"
#include "failing_allocations.h"
#include "level/level_file.h"
#include "save/level_save.h"
#include "save/working_copy.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "unprivileged.h"

namespace {

// More allocations than any save makes: a loop that gets this far never
// ends.
constexpr long kMostAllocations = 100000;

// How many descriptors the process has open.
int openDescriptors()
{
    int open = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) ++open;
    }
    return open;
}

// What a save or a copy cut short left of its temporary files in `folder`:
// they are hidden, and nothing else of the editor's is.
std::string temporaryFilesIn(const std::string& folder)
{
    std::string left;
    for (const std::string& name : folderEntries(folder)) {
        if (name[0] == '.') left += name + " ";
    }
    return left;
}

// A level of type 0 being edited, its working copy holding a grid of type
// 1, the recovery folders inside the test's own folder: what a save or a
// version cut short by memory running out starts from. `descriptors` is how
// many were open before the working copy was written.
struct EditedLevel {
    TempFolder folder;
    const EnvironmentSetting state{"XDG_STATE_HOME", folder.file("state").c_str()};
    const EnvironmentSetting tmpdir{"TMPDIR", folder.file("state").c_str()};
    const std::string level = folder.file("castle.lvl");
    int descriptors = 0;
    WorkingCopy copy;
    bool copyWritten = false;

    EditedLevel()
    {
        writeFile(level, levelOfType(0));
        descriptors = openDescriptors();
        prepareWorkingCopy(copy, identifyLevel(level));
        copyWritten = updateWorkingCopy(copy, gridOfType(1));
    }
};

// The next version of the copy, refused as on a full disk (a file-size
// limit, SIGXFSZ ignored as the editor does): the copy is a version behind.
void refuseTheNextVersion(WorkingCopy& copy, const LevelGrid& grid)
{
    const auto signalBefore = signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    limit.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limit);
    updateWorkingCopy(copy, grid);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, signalBefore);
}

// With memory running out at each allocation in turn, from the first on,
// the save of `grid`, the level's working copy holding type 1 (a version
// behind, if `lastVersionRefused`), either saves or fails with
// `failedResult`, naming the copy.
void savedAtEveryAllocation(bool lastVersionRefused, const LevelGrid& grid,
                            SessionSaveResult failedResult)
{
    long count = 1;
    for (; count < kMostAllocations; ++count) {
        EditedLevel edited;
        ASSERT_TRUE(edited.copyWritten);
        if (lastVersionRefused) refuseTheNextVersion(edited.copy, grid);
        const TempFolder& folder = edited.folder;
        const std::string& level = edited.level;
        const int descriptors = edited.descriptors;
        WorkingCopy& copy = edited.copy;
        LevelSave save;
        save.expected = {true, levelOfType(0)};
        std::string workPath;
        workPath.reserve(4096);  // as the editor sets its room aside

        failAllocationsFrom(count);
        const SessionSaveResult result =
            saveLevelOrRecoverTheWork(level, grid, save, copy, workPath);
        const long failed = stopFailingAllocations();

        const std::string at = "allocation " + std::to_string(count);
        if (failed == 0) {
            EXPECT_EQ(static_cast<int>(result), static_cast<int>(SessionSaveResult::saved)) << at;
            EXPECT_EQ(readFile(level), levelText(&grid)) << at;
        } else {
            // The level as it was, and the work in the working copy, which the result
            // names.
            EXPECT_EQ(static_cast<int>(result), static_cast<int>(failedResult)) << at;
            EXPECT_EQ(readFile(level), levelOfType(0)) << at;
            EXPECT_EQ(workPath, copy.path) << at;
            EXPECT_EQ(workPath.empty() ? "(no path given)" : readFile(workPath), levelOfType(1))
                << at;
        }
        removeWorkingCopy(copy);
        EXPECT_EQ(openDescriptors(), descriptors) << at;
        EXPECT_EQ(
            temporaryFilesIn(folder.path) + temporaryFilesIn(folder.file("state/gorvane-editor")),
            "")
            << at;
        if (failed == 0) break;
        if (::testing::Test::HasFailure()) break;  // one failure tells it all
    }
    EXPECT_LT(count, kMostAllocations);
}

}  // namespace

// The level can't be saved once memory runs out, but the working copy
// holds the work, or the latest of it there is: the result says which and
// names it, and the level is left as it was.
TEST(SaveExhaustion, WhereverMemoryRunsOutTheResultSaysWhereTheWorkIs)
{
    const struct {
        const char* what;
        bool lastVersionRefused;
        SessionSaveResult failedResult;
    } cases[] = {
        {"the copy holds the last changes", false, SessionSaveResult::recovered},
        {"the copy is a version behind", true, SessionSaveResult::earlierVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int edited = c.lastVersionRefused ? 2 : 1;  // the grid's last changes
        savedAtEveryAllocation(c.lastVersionRefused, gridOfType(edited), c.failedResult);
    }
}

// A version of the working copy cut short by memory running out fails (or
// its allocation's failure reaches the caller, whose writer catches it),
// and leaves the last version whole under the copy's name, holds nothing more
// than that version did, and the next version, with memory back, replaces
// it as usual.
TEST(SaveExhaustion, WhereverMemoryRunsOutAVersionLeavesTheLastOneWhole)
{
    long count = 1;
    for (; count < kMostAllocations; ++count) {
        EditedLevel edited;
        ASSERT_TRUE(edited.copyWritten);
        const TempFolder& folder = edited.folder;
        const int descriptors = edited.descriptors;
        WorkingCopy& copy = edited.copy;
        const std::string first = copy.path;
        const int withTheCopy = openDescriptors();

        failAllocationsFrom(count);
        bool written = false;
        try {
            written = updateWorkingCopy(copy, gridOfType(2));
        } catch (const std::bad_alloc&) {
        }
        const long failed = stopFailingAllocations();

        const std::string at = "allocation " + std::to_string(count);
        EXPECT_EQ(openDescriptors(), withTheCopy) << at;
        EXPECT_EQ(copy.path, first) << at;
        EXPECT_EQ(written, failed == 0) << at;
        EXPECT_EQ(readFile(copy.path), levelOfType(failed == 0 ? 2 : 1)) << at;
        const std::string recovery = folder.file("state/gorvane-editor");
        EXPECT_EQ(temporaryFilesIn(recovery), "") << at;
        EXPECT_TRUE(updateWorkingCopy(copy, gridOfType(3))) << at;
        EXPECT_EQ(readFile(copy.path), levelOfType(3)) << at;
        removeWorkingCopy(copy);
        EXPECT_TRUE(folderEntries(recovery).empty()) << at;
        EXPECT_EQ(openDescriptors(), descriptors) << at;
        if (failed == 0 || ::testing::Test::HasFailure()) break;
    }
    EXPECT_LT(count, kMostAllocations);
}

// A level whose folder takes no new file is written in place; however its
// save ends, the level's own descriptor, which the replacement holds in two
// roles, is closed once, and nothing else is left open or behind. Saved as the
// unprivileged user, whom the folder's mode bars.
TEST(SaveExhaustion, WhereverMemoryRunsOutAnInPlaceSaveClosesEachFileOnce)
{
    TempFolder folder;
    const std::string levels = folder.file("levels");
    makeFolder(levels);
    const std::string level = levels + "/castle.lvl";
    writeFile(level, levelOfType(0));
    chmod(level.c_str(), 0666);
    chmod(levels.c_str(), 0555);
    const std::string state = folder.file("state");
    mkdir(state.c_str(), 0777);
    chmod(state.c_str(), 0777);
    const EnvironmentSetting stateHome("XDG_STATE_HOME", state.c_str());
    const std::string report = folder.file("report");
    writeFile(report, "");
    chmod(report.c_str(), 0666);

    EXPECT_TRUE(runAsUnprivileged([&] {
        for (long count = 1; count < kMostAllocations; ++count) {
            writeFile(level, levelOfType(0));
            LevelSave save;
            save.expected = {true, levelOfType(0)};
            const int descriptors = openDescriptors();
            startCountingBadCloses();
            failAllocationsFrom(count);
            const bool saved = writeLevel(level, gridOfType(1), &save);
            const long failed = stopFailingAllocations();
            const std::string at = "allocation " + std::to_string(count) + ": ";
            const std::string left =
                temporaryFilesIn(levels) + temporaryFilesIn(state + "/gorvane-editor");
            if (failed != 0 && saved) {
                writeFile(report, at + "the save claims to have written the level");
                return false;
            }
            if (badCloses() != 0 || openDescriptors() != descriptors || !left.empty()) {
                writeFile(report, at + std::to_string(badCloses()) + " closes of no open file, " +
                                      std::to_string(openDescriptors() - descriptors) +
                                      " descriptors more open, left: " + left);
                return false;
            }
            if (failed == 0) {
                const bool inPlace = saved && readFile(level) == levelOfType(1);
                writeFile(report, inPlace ? "" : "the save without a failure failed");
                return inPlace;
            }
        }
        writeFile(report, "the save never ended without a failure");
        return false;
    })) << readFile(report);
}
