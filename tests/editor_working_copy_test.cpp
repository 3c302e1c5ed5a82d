// The working copy, end to end: from the first change on, the level as
// edited is on disk in the recovery folder, so an editor killed outright
// loses nothing; the next start of the same level says where that work is
// and offers it (editor_earlier_work_test.cpp); a clean quit, or a run
// without a change, leaves nothing behind. (A reader's lock and running out at the quit are POSIX
// cases: editor_working_copy_posix_test.cpp.)
#include <signal.h>
#include <sys/stat.h>

#include <set>

#include "editor_session.h"

namespace {

bool isWorkingCopyOf(const std::string& path, const std::string& levelStem)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    return name.rfind(levelStem + ".unsaved-", 0) == 0 && name.size() > 4 &&
           name.compare(name.size() - 4, 4, ".lvl") == 0;
}

}  // namespace

class EditorWorkingCopy : public Editor {
protected:
    // The files in the recovery folder, by what they hold.
    std::multiset<std::string> copiesHeld()
    {
        std::multiset<std::string> held;
        for (const std::string& copy : recoveryCopies()) held.insert(readFile(copy));
        return held;
    }

    // Waits until the recovery folder holds exactly these contents.
    bool waitForCopies(const std::multiset<std::string>& expected)
    {
        return waitUntil([&] { return copiesHeld() == expected; }, kPatience);
    }
};

// Killed outright, the editor leaves its work in one working copy, for the
// user alone, named after the level. Where the next start of that level
// can show no box to offer it in (no display), standard error says where
// the work is and the copy stays as it is.
TEST_F(EditorWorkingCopy, AKilledEditorsWorkIsInItsWorkingCopy)
{
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/castle.lvl"), original);
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    switchMode(kRed);
    raiseFirstCell();
    raiseFirstCell();
    const std::string edited = withFirstCell(original, '2');
    ASSERT_TRUE(waitForCopies({edited})) << "no working copy with the last change";
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);

    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = copies[0];
    EXPECT_TRUE(isWorkingCopyOf(copy, "castle")) << copy;
    if (!kUnderWine) {
        EXPECT_EQ(modeOf(copy), 0600u);
        run = startEditorProcess(EDITOR_PATH, work.path, {"levels/castle.lvl"}, DisplayUse::none,
                                 false, work.file("next.log"));
        EXPECT_NE(waitForExit(run, kPatience), 0) << "no display, no editor";
        const std::string log = readFile(work.file("next.log"));
        EXPECT_EQ(log.rfind("Unsaved work on \"levels/castle.lvl\" from an earlier run is in \"" +
                                copy + "\"." + kLineEnd,
                            0),
                  0u)
            << log;
        EXPECT_EQ(recoveryCopies(), copies);
        EXPECT_EQ(readFile(copy), edited);
    }
}

// A run that changes nothing writes nothing to the recovery folder, at no
// moment; one that changes the level and quits cleanly leaves it as it was.
// A start without a path gets a working copy like any level.
TEST_F(EditorWorkingCopy, ACleanQuitLeavesTheRecoveryFolderAsItWas)
{
    makeFolder(recoveryFolder());
    writeFile(recoveryFolder() + "/someone else's.lvl", levelWith(1, 1, '1'));
    const std::set<std::string> before = folderEntries(recoveryFolder());
    writeFile(work.file("levels/castle.lvl"), levelWith(7, 7, '3'));

    start({"levels/castle.lvl"});
    waitForFirstFrame();
    tapKey("Right");  // the cursor moves; the level stays as it is
    waitForScreen([](const WindowImage& i) { return cursorEdge(i, 1, 2) == kWhite; },
                  "the cursor on its next cell");
    EXPECT_EQ(folderEntries(recoveryFolder()), before);
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(folderEntries(recoveryFolder()), before);

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"levels/castle.lvl"}, std::vector<std::string>{}}) {
        const bool withoutPath = arguments.empty();
        const std::string level =
            work.file(withoutPath ? "levels/newLevel.lvl" : "levels/castle.lvl");
        const std::string edited =
            withFirstCellRaised(withoutPath ? blankLevel() : readFile(level));
        start(arguments);
        waitForFirstFrame();
        editFirstCell();
        ASSERT_TRUE(
            waitUntil([&] { return folderEntries(recoveryFolder()).size() == 2; }, kPatience))
            << "no working copy";
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0);
        EXPECT_EQ(folderEntries(recoveryFolder()), before);
        EXPECT_EQ(readFile(level), edited);
    }
}

// Each editor of one level keeps its own working copy: two killed together
// leave two, each with its own editor's grid.
TEST_F(EditorWorkingCopy, TwoEditorsKilledTogetherLeaveACopyEach)
{
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/shared.lvl"), original);
    EditorRun editors[2];
    startTwoEditors(editors, "levels/shared.lvl", "levels/shared.lvl");
    const std::multiset<std::string> bothEdits = {withFirstCell(original, '1'),
                                                  withFirstCell(original, '2')};
    EXPECT_TRUE(waitForCopies(bothEdits)) << "not one working copy for each editor";
    kill(editors[0].pid, SIGKILL);
    kill(editors[1].pid, SIGKILL);
    waitForExit(editors[0], kPatience);
    waitForExit(editors[1], kPatience);
    EXPECT_EQ(copiesHeld(), bothEdits);
    for (const std::string& copy : recoveryCopies()) {
        EXPECT_TRUE(isWorkingCopyOf(copy, "shared")) << copy;
    }
    EXPECT_EQ(readFile(work.file("levels/shared.lvl")), original);
}
