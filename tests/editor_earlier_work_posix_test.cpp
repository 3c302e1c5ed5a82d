// Earlier work where only a POSIX system has the case: a recovery folder
// that stops taking changes while the editor runs (its mode changed under
// it), which root's rights would pass, so the editor runs as another user;
// and an editor killed, through strace, between a version's write and its
// rename.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "editor_session.h"
#include "traced_process.h"
#include "unprivileged.h"

class EditorEarlierWorkPosix : public Editor {
protected:
    // The copies in a folder that holds other files too whose names begin
    // with `prefix`.
    std::vector<std::string> copiesIn(const std::string& folder, const std::string& prefix)
    {
        std::vector<std::string> copies;
        for (const std::string& name : folderEntries(folder)) {
            if (name.rfind(prefix, 0) == 0) copies.push_back(folder + "/" + name);
        }
        return copies;
    }

    // Another editor on the level, as the same user, shows its window and
    // no box, and quits.
    void expectNothingOffered()
    {
        start({"levels/castle.lvl"}, true);
        waitForFirstFrame();
        for (XWindow shown : windowsOfProcess(run.pid)) {
            EXPECT_FALSE(isMessageBox(windowFacts(shown))) << "saved work was offered";
        }
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0);
    }
};

// The copy moves on to the next folder when its own stops taking changes;
// the version left behind, which can't be removed, holds no work. Neither a
// second editor started meanwhile nor a start after the clean quit offers
// anything.
TEST_F(EditorEarlierWorkPosix, AFolderThatStopsTakingChangesLeavesNothingToOffer)
{
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/castle.lvl"), original);
    // The user's own level, which the save replaces as usual.
    ASSERT_EQ(chown(work.file("levels/castle.lvl").c_str(), kNobody, kNobody), 0);
    chmod(work.file("levels").c_str(), 0777);
    // The next folder of the chain.
    const char* const temporary = std::getenv("TMPDIR");
    const std::string next = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";

    start({"levels/castle.lvl"}, true);
    const EditorRun first = run;
    waitForFirstFrame();
    switchMode(kRed);
    raiseFirstCell();
    ASSERT_TRUE(waitForCopies({withFirstCell(original, '1')}));
    const std::string leftBehind = recoveryCopies()[0];
    // The names of this run's copies, whatever their random part.
    const std::string prefix = leftBehind.substr(
        leftBehind.rfind('/') + 1, leftBehind.size() - leftBehind.rfind('/') - 1 - 10);
    chmod(recoveryFolder().c_str(), 0500);
    raiseFirstCell();
    const std::string edited = withFirstCell(original, '2');
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<std::string> moved = copiesIn(next, prefix);
            return moved.size() == 1 && readFile(moved[0]) == edited;
        },
        kPatience))
        << "the copy never moved on";
    // Emptied just after the new version has its name: not yet, perhaps,
    // at the moment that name is seen.
    EXPECT_TRUE(waitUntil([&] { return readFile(leftBehind).empty(); }, kPatience))
        << "the version left behind still holds: " << readFile(leftBehind);

    const XWindow firstWindow = window;
    expectNothingOffered();  // while the first editor runs
    run = first;
    focusWindow(window = firstWindow);
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), edited);
    EXPECT_TRUE(copiesIn(next, prefix).empty());
    expectNothingOffered();  // after its clean quit
    chmod(recoveryFolder().c_str(), 0700);
}

// Killed by strace at its third version's rename: the whole version is left
// in its temporary file, the working copy a version behind. The next start
// asks once, about the newest; Yes saves it, and nothing of the run is left.
TEST_F(EditorEarlierWorkPosix, AKillBetweenAVersionsWriteAndItsNameLosesNothing)
{
    if (!straceInstalled()) GTEST_SKIP() << "no strace";
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/castle.lvl"), original);
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    switchMode(kRed);
    // The first version is made by renameat2, each later one by renameat:
    // the second of those is cut short.
    const TracedProcess tracing(
        run.pid, {"-e", "trace=renameat", "-e", "inject=renameat:signal=SIGKILL:when=2"});
    ASSERT_TRUE(waitUntil([&] { return everyThreadTraced(run.pid); }, kPatience));
    for (char type = '1'; type <= '3' && isRunning(run); ++type) {
        raiseFirstCell();
        if (type < '3') {
            ASSERT_TRUE(waitForCopies({withFirstCell(original, type)})) << type;
        }
    }
    ASSERT_NE(waitForExit(run, kPatience), 0) << "strace did not kill the editor";
    EXPECT_EQ(copiesHeld(), (std::multiset<std::string>{withFirstCell(original, '2'),
                                                        withFirstCell(original, '3')}))
        << "the working copy and its version in the making";

    start({"levels/castle.lvl"}, false, work.file("next.log"));
    ASSERT_TRUE(answerQuestion(run, "y", kPatience));
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), withFirstCell(original, '3'));
    EXPECT_TRUE(recoveryCopies().empty()) << readFile(work.file("next.log"));
}
