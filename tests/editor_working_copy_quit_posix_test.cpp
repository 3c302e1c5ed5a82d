// The working copy at the quit, on a POSIX system: the save that follows
// finds the last change in it, finds nothing more to write where it holds
// the work already, and never waits long for a writer that hangs in its
// disk (a hang made by strace, which holds the writer's calls in the
// recovery folder).
#include <sys/stat.h>

#include <cstdlib>

#include "editor_session.h"
#include "environment_setting.h"
#include "traced_process.h"

namespace {

// How long a quit may take, at most, when the working copy's disk hangs:
// far more than the save's short wait for the writer on a loaded machine,
// far less than a wait that holds the quit for minutes.
constexpr double kQuitCeiling = 60.0;

// Long enough for the test to have ended first.
constexpr const char* kHangMicroseconds = "600000000";

ino_t inodeOf(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

class WorkingCopyAtQuit : public Editor {
protected:
    // The working copy holding `contents`, alone in the recovery folder;
    // its path.
    std::string workingCopyHolding(const std::string& contents)
    {
        EXPECT_TRUE(waitForCopies({contents})) << "no working copy with the change";
        const std::vector<std::string> copies = recoveryCopies();
        return copies.size() == 1 ? copies[0] : std::string();
    }

    // Answers the failure box and expects the failed save's status, and
    // one recovery copy; its path.
    std::string recoveryCopyAfterTheBox()
    {
        EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
        EXPECT_EQ(waitForExit(run, kPatience), 1);
        const std::vector<std::string> copies = recoveryCopies();
        EXPECT_EQ(copies.size(), 1u);
        return copies.empty() ? std::string() : copies[0];
    }

    // The editor started on a level it can't write, holding `original`,
    // its first cell edited once the first frame is shown.
    void editAReadOnlyLevel(const std::string& original)
    {
        writeFile(work.file("levels/locked.lvl"), original);
        chmod(work.file("levels/locked.lvl").c_str(), 0444);
        start({"levels/locked.lvl"}, true);
        waitForFirstFrame();
        editFirstCell();
    }
};

// Changes that come while the writer waits for its next moment (one
// version a second) are still on disk when the save, which can't write the
// level, makes the working copy the recovery copy.
TEST_F(WorkingCopyAtQuit, TheRecoveryCopyHoldsTheLastChange)
{
    const std::string original = levelWith(9, 9, '2');
    editAReadOnlyLevel(original);
    workingCopyHolding(withFirstCell(original, '1'));
    raiseFirstCell();
    raiseFirstCell();
    tapKey("Escape");
    EXPECT_EQ(readFile(recoveryCopyAfterTheBox()), withFirstCell(original, '3'));
}

// A working copy that holds the work already is what the failed save keeps:
// renamed into the recovery copy, the same file, no version written again.
TEST_F(WorkingCopyAtQuit, AQuitWritesNoVersionTheCopyHoldsAlready)
{
    const std::string original = levelWith(9, 9, '2');
    editAReadOnlyLevel(original);
    const ino_t written = inodeOf(workingCopyHolding(withFirstCellRaised(original)));
    tapKey("Escape");
    const std::string kept = recoveryCopyAfterTheBox();
    EXPECT_EQ(readFile(kept), withFirstCellRaised(original));
    EXPECT_EQ(inodeOf(kept), written) << "a version was written again at the quit";
}

// The working copy's disk hangs (every call of the writer's in the
// recovery folder held up) while a change is being written: the quit saves
// the level anyway, soon, and leaves the hung copy alone.
TEST_F(WorkingCopyAtQuit, AHungDiskHoldsUpNoQuit)
{
    if (!straceInstalled()) GTEST_SKIP() << "no strace";
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/castle.lvl"), original);
    {
        // The leak check at exit can't run while strace holds a thread:
        // the exit status would be the sanitizer's.
        const char* const sanitizerOptions = std::getenv("ASAN_OPTIONS");
        const std::string withoutLeakCheck =
            sanitizerOptions != nullptr && sanitizerOptions[0] != '\0'
                ? std::string(sanitizerOptions) + ":detect_leaks=0"
                : "detect_leaks=0";
        const EnvironmentSetting noLeakCheck("ASAN_OPTIONS", withoutLeakCheck.c_str());
        start({"levels/castle.lvl"});
    }
    waitForFirstFrame();
    editFirstCell();
    const std::string copy = workingCopyHolding(withFirstCellRaised(original));
    {
        const TracedProcess hungDisk(
            run.pid, {"-P", recoveryFolder(), "-P", copy, "-e",
                      std::string("inject=openat,renameat,renameat2,unlink,unlinkat:delay_enter=") +
                          kHangMicroseconds});
        ASSERT_TRUE(waitUntil([&] { return everyThreadTraced(run.pid); }, kPatience));
        raiseFirstCell();
        tapKey("Escape");
        // The process lasts as long as its hung thread: until the tracer
        // lets go of it.
        EXPECT_TRUE(waitUntil([&] { return mainThreadEnded(run.pid); }, kQuitCeiling))
            << "the quit waited for the hung disk";
    }
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), withFirstCell(original, '2'));
}
