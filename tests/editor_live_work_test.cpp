// A running editor's working copy stays its own for as long as it runs,
// however many changes it has written into it: another editor started on
// the same level meanwhile offers none of that work.
#include <set>
#include <string>

#include "editor_session.h"

class EditorLiveWork : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        writeFile(work.file("levels/castle.lvl"), original);
    }

    void quit()
    {
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0);
    }

    const std::string original = levelWith(7, 7, '3');
};

// Each change after the first is written over the copy the first made, which
// keeps the mark the first took: the copy is live after the last as after
// the first.
TEST_F(EditorLiveWork, ACopyWrittenOverAgainIsStillTheRunningEditors)
{
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    switchMode(kRed);
    std::string edited = original;
    for (char type = '1'; type <= '3'; ++type) {
        raiseFirstCell();
        edited = withFirstCell(original, type);
        ASSERT_TRUE(waitForCopies({edited})) << "no working copy with the change to " << type;
    }
    const EditorRun first = run;
    const XWindow firstWindow = window;

    start({"levels/castle.lvl"});
    waitForFirstFrame();
    for (XWindow shown : windowsOfProcess(run.pid)) {
        EXPECT_FALSE(isMessageBox(windowFacts(shown))) << "the running editor's work was offered";
    }
    quit();
    EXPECT_EQ(copiesHeld(), std::multiset<std::string>{edited});

    run = first;
    window = firstWindow;
    focusWindow(window);
    quit();
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), edited);
    EXPECT_TRUE(recoveryCopies().empty());
}
