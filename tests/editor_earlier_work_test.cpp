// The work a killed editor kept, given back at the next start: the editor
// asks, before its window shows, whether to open it. Yes opens it and the
// quit saves it, the level's contents from before kept as NAME~; No opens
// the level as it is and keeps the work as a recovery copy for good. Only
// true unsaved work is ever offered, once, and a quit while the question
// waits changes nothing.
#include <signal.h>
#include <sys/stat.h>

#include <set>

#include "editor_session.h"

class EditorEarlierWork : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        writeFile(work.file("levels/castle.lvl"), original);
    }

    // An editor on castle.lvl that raises cell (0, 2) `presses` times, is
    // seen to have the last change in its working copy and is killed
    // outright. Returns the colour the window showed the cell in.
    Rgb killedAfterRaising(int presses)
    {
        start({"levels/castle.lvl"});
        waitForFirstFrame();
        switchMode(kRed);
        for (int press = 0; press < presses; ++press) raiseFirstCell();
        const Rgb shown = cellCentre(captureWindow(window), 0, 2);
        const std::string edited = withFirstCell(original, static_cast<char>('0' + presses));
        EXPECT_TRUE(waitForCopies({edited})) << "no working copy with the last change";
        kill(run.pid, SIGKILL);
        waitForExit(run, kPatience);
        return shown;
    }

    // The editor shows a question box, and no window of its own yet.
    void expectQuestionBeforeTheWindow()
    {
        ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << "no question";
        for (XWindow shown : windowsOfProcess(run.pid)) {
            EXPECT_FALSE(isEditorWindow(windowFacts(shown))) << "the window came before the answer";
        }
    }

    // The editor's window shows its first frame and no box beside it.
    void expectNoQuestion()
    {
        waitForFirstFrame();
        for (XWindow shown : windowsOfProcess(run.pid)) {
            EXPECT_FALSE(isMessageBox(windowFacts(shown))) << "a question nobody needed";
        }
    }

    void quit()
    {
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0);
    }

    // This editor runs with `edited` in its working copy: a second one
    // started on the level asks nothing and its quit leaves the copy as it
    // was; then this one's quit saves `edited` and leaves no copy behind.
    void expectTheRunningEditorsWorkNotOffered(const std::string& edited)
    {
        const EditorRun first = run;
        const XWindow firstWindow = window;

        start({"levels/castle.lvl"});
        expectNoQuestion();
        quit();
        EXPECT_EQ(copiesHeld(), std::multiset<std::string>{edited});

        run = first;
        window = firstWindow;
        focusWindow(window);
        quit();
        EXPECT_EQ(readFile(work.file("levels/castle.lvl")), edited);
        EXPECT_TRUE(recoveryCopies().empty());
    }

    const std::string original = levelWith(7, 7, '3');
};

// Yes opens the earlier work, every cell of it (row 0 too, which the level
// on disk had changed since), and the quit saves it, the level's contents
// from before kept as NAME~, no copy left behind.
TEST_F(EditorEarlierWork, YesOpensTheWorkAndTheQuitSavesIt)
{
    const Rgb edited = killedAfterRaising(2);
    const std::string work2 = withFirstCell(original, '2');
    std::string changedSince = original;
    changedSince[3 * 2] = '5';  // cell (3, 0)
    writeFile(work.file("levels/castle.lvl"), changedSince);

    start({"levels/castle.lvl"});
    expectQuestionBeforeTheWindow();
    ASSERT_TRUE(answerQuestion(run, "y", kPatience));
    waitForFirstFrame();
    waitForScreen([&](const WindowImage& i) { return cellCentre(i, 0, 2) == edited; },
                  "the earlier work");
    quit();
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), work2);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl~")), changedSince);
    EXPECT_TRUE(recoveryCopies().empty());
}

// After Yes the copy is this run's working copy: a change and a kill leave
// all of the work in one copy, which the next start offers again; No there
// opens the level as it is and keeps the work as a dated recovery copy,
// named on standard error, which no later start offers.
TEST_F(EditorEarlierWork, YesKeepsTheCopyGoingAndNoKeepsItForGood)
{
    const Rgb unchanged = [&] {
        start({"levels/castle.lvl"});
        waitForFirstFrame();
        const Rgb colour = cellCentre(captureWindow(window), 0, 2);
        quit();
        return colour;
    }();
    killedAfterRaising(1);
    start({"levels/castle.lvl"});
    ASSERT_TRUE(answerQuestion(run, "y", kPatience));
    waitForFirstFrame();
    switchMode(kRed);
    raiseFirstCell();
    const std::string work2 = withFirstCell(original, '2');
    ASSERT_TRUE(waitForCopies({work2})) << "not one copy with all of the work";
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);

    start({"levels/castle.lvl"}, false, work.file("no.log"));
    expectQuestionBeforeTheWindow();
    ASSERT_TRUE(answerQuestion(run, "n", kPatience));
    waitForFirstFrame();
    EXPECT_EQ(cellCentre(captureWindow(window), 0, 2), unchanged);
    quit();
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);
    EXPECT_FALSE(fileExists(work.file("levels/castle.lvl~")));
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), work2);
    const std::string name = copies[0].substr(copies[0].rfind('/') + 1);
    EXPECT_EQ(name.rfind("castle.2", 0), 0u) << name;
    EXPECT_NE(readFile(work.file("no.log")).find("\"" + copyAsTheEditorNamesIt(copies[0]) + "\""),
              std::string::npos)
        << readFile(work.file("no.log"));

    start({"levels/castle.lvl"});
    expectNoQuestion();
    quit();
    EXPECT_EQ(recoveryCopies(), copies);
}

// Two editors killed together: one question, about the newer work; the
// other editor's work is kept as a recovery copy and named, never asked
// about.
TEST_F(EditorEarlierWork, TwoKilledEditorsGiveOneQuestionAndKeepTheOtherWork)
{
    EditorRun editors[2];
    startTwoEditors(editors, "levels/castle.lvl", "levels/castle.lvl");
    const std::string first = withFirstCell(original, '1');
    const std::string second = withFirstCell(original, '2');
    ASSERT_TRUE(waitForCopies({first, second}));
    for (EditorRun& editor : editors) {
        kill(editor.pid, SIGKILL);
        waitForExit(editor, kPatience);
    }

    start({"levels/castle.lvl"}, false, work.file("start.log"));
    ASSERT_TRUE(answerQuestion(run, "y", kPatience));
    waitForFirstFrame();
    quit();
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), second);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), first);
    EXPECT_NE(readFile(work.file("start.log")).find(copyAsTheEditorNamesIt(copies[0])),
              std::string::npos);

    start({"levels/castle.lvl"});
    expectNoQuestion();
    quit();
}

// A quit request or a kill while the question waits ends the editor and
// leaves the work as it was: the next start asks again.
TEST_F(EditorEarlierWork, AQuitWhileTheQuestionWaitsLeavesTheWorkAsItWas)
{
    killedAfterRaising(1);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        start({"levels/castle.lvl"});
        ASSERT_NE(waitForMessageBox(run, kPatience), 0u);
        kill(run.pid, signal);
        const int status = waitForExit(run, kPatience);
        if (kUnderWine) {
            // Wine ends a program with windows on these as the kill does,
            // or (SIGINT, without a console) not at all.
            EXPECT_NE(status, 0);
        } else {
            // A quit request ends the editor at once with the status of a
            // start that saved nothing; only the kill ends it by the signal.
            EXPECT_EQ(status, signal == SIGKILL ? 128 + SIGKILL : 255);
        }
        EXPECT_EQ(recoveryCopies(), copies);
        EXPECT_EQ(readFile(copies[0]), withFirstCell(original, '1'));
        EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);
    }
    start({"levels/castle.lvl"});
    ASSERT_TRUE(answerQuestion(run, "n", kPatience));
    waitForFirstFrame();
    quit();
}

// A question closed without an answer opens the level as it is, says
// where the work is and leaves it free: an editor started on the level
// meanwhile offers it, and the first one's quit keeps it as it was.
TEST_F(EditorEarlierWork, AClosedQuestionLeavesTheWorkFreeForTheNextStart)
{
    if (kUnderWine) GTEST_SKIP() << "a Windows yes/no box has no way to close it unanswered";
    killedAfterRaising(1);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    start({"levels/castle.lvl"}, false, work.file("closed.log"));
    ASSERT_TRUE(closeMessageBox(run, kPatience));
    waitForFirstFrame();
    const std::string log = readFile(work.file("closed.log"));
    EXPECT_NE(log.find("Unsaved work on \"levels/castle.lvl\" from an earlier run is in \"" +
                       copyAsTheEditorNamesIt(copies[0]) + "\"."),
              std::string::npos)
        << log;
    const EditorRun first = run;
    const XWindow firstWindow = window;

    start({"levels/castle.lvl"});
    EXPECT_NE(waitForMessageBox(run, kPatience), 0u)
        << "the work is held by an editor that left it";
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);

    run = first;
    window = firstWindow;
    focusWindow(window);
    quit();
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);
    EXPECT_EQ(recoveryCopies(), copies);
    EXPECT_EQ(readFile(copies[0]), withFirstCell(original, '1'));
}

// Nothing is asked after a clean quit, nor for a level of the same name in
// another folder, nor where the editor started without a path has nothing
// to offer; started without a path, the question comes about
// levels/newLevel.lvl, after the blank level is written.
// The working copy of an editor that still runs is no earlier work: a
// second editor on the level asks nothing and takes nothing of it, and the
// first one's quit still saves its work and removes its copy.
TEST_F(EditorEarlierWork, ARunningEditorsWorkIsNotOffered)
{
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    editFirstCell();
    const std::string edited = withFirstCellRaised(original);
    ASSERT_TRUE(waitForCopies({edited})) << "no working copy";
    expectTheRunningEditorsWorkNotOffered(edited);
}

// Each change after the first is written over the copy the first made, which
// keeps the mark the first took: the copy is live after the last as after
// the first.
TEST_F(EditorEarlierWork, ACopyWrittenOverAgainIsStillTheRunningEditors)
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
    expectTheRunningEditorsWorkNotOffered(edited);
}

TEST_F(EditorEarlierWork, OnlyUnsavedWorkOfTheSameLevelIsOffered)
{
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    editFirstCell();
    quit();
    start({"levels/castle.lvl"});
    expectNoQuestion();
    quit();

    const std::string saved = readFile(work.file("levels/castle.lvl"));
    makeFolder(work.file("elsewhere"));
    writeFile(work.file("elsewhere/castle.lvl"), original);
    start({"elsewhere/castle.lvl"});
    waitForFirstFrame();
    editFirstCell();
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);
    start({"levels/castle.lvl"});
    expectNoQuestion();
    quit();
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), saved);

    writeFile(work.file("levels/newLevel.lvl"), original);
    start({});
    waitForFirstFrame();
    editFirstCell();
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);
    start({});
    expectQuestionBeforeTheWindow();
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), blankLevel());
    ASSERT_TRUE(answerQuestion(run, "y", kPatience));
    waitForFirstFrame();
    quit();
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), withFirstCellRaised(blankLevel()));
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl~")), original);
}
