// Earlier work where only a POSIX system has the case: a recovery folder
// that stops taking changes while the editor runs (its mode changed under
// it), which root's rights would pass, so the editor runs as another user.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor_session.h"
#include "unprivileged.h"

class EditorEarlierWorkPosix : public Editor {
protected:
    // The level's copies in a folder that holds other files too.
    std::vector<std::string> copiesIn(const std::string& folder)
    {
        std::vector<std::string> copies;
        for (const std::string& name : folderEntries(folder)) {
            if (name.rfind("castle.", 0) == 0) copies.push_back(folder + "/" + name);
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
    makeFolder(work.file("tmp"));
    chmod(work.file("tmp").c_str(), 0777);
    setenv("TMPDIR", work.file("tmp").c_str(), 1);

    start({"levels/castle.lvl"}, true);
    const EditorRun first = run;
    waitForFirstFrame();
    switchMode(kRed);
    raiseFirstCell();
    ASSERT_TRUE(waitUntil([&] { return recoveryCopies().size() == 1; }, kPatience));
    const std::string leftBehind = recoveryCopies()[0];
    chmod(recoveryFolder().c_str(), 0500);
    raiseFirstCell();
    const std::string edited = withFirstCell(original, '2');
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<std::string> moved = copiesIn(work.file("tmp"));
            return moved.size() == 1 && readFile(moved[0]) == edited;
        },
        kPatience))
        << "the copy never moved on";
    EXPECT_EQ(readFile(leftBehind), "");

    const XWindow firstWindow = window;
    expectNothingOffered();  // while the first editor runs
    run = first;
    focusWindow(window = firstWindow);
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), edited);
    EXPECT_TRUE(copiesIn(work.file("tmp")).empty());
    expectNothingOffered();  // after its clean quit
    chmod(recoveryFolder().c_str(), 0700);
}
