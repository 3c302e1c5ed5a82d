// What the editor's entry does around the session, on a POSIX system: what
// the start found is said at the start; once the level is safe the editor
// ends soon, with the save's status, however the library's shutdown hangs;
// but a failure box waits for its answer however long the user takes.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor_session.h"
#include "environment_setting.h"
#include "own_x_server.h"

namespace {

// How long the ending may take, at most, when the display hangs: far more
// than the ending's grace on a loaded machine, far less than a hang that
// is never cut short.
constexpr double kEndingCeiling = 60.0;

// Twice the ending's grace, which bounds the library's shutdown.
constexpr double kLongerThanTheGrace = 10.0;

// A user of this test's own, who owns a folder the editor must not use.
constexpr uid_t kOtherUser = 43211;

}  // namespace

using EditorStartAndEnd = Editor;

// The display stops answering (its server stopped) once the level is safe:
// the library's shutdown would wait on it for ever, and the editor ends
// anyway, with the status of its save, saved or not.
TEST_F(EditorStartAndEnd, AHungDisplayAtTheEndKeepsTheSavesStatus)
{
    const struct {
        const char* level;
        int status;
    } cases[] = {{"levels/castle.lvl", 0}, {"levels/missing/new.lvl", 1}};
    writeFile(work.file("levels/castle.lvl"), blankLevel());
    OwnXServer server;
    ASSERT_GT(server.pid, 0) << "no X server of the test's own";
    for (const auto& ending : cases) {
        SCOPED_TRACE(ending.level);
        start({ending.level});
        waitForFirstFrame();
        editFirstCell();
        kill(server.pid, SIGSTOP);
        kill(run.pid, SIGTERM);
        EXPECT_EQ(waitForExit(run, kEndingCeiling), ending.status);
        kill(server.pid, SIGCONT);
    }
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), withFirstCellRaised(blankLevel()));
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(blankLevel()));
}

// The box that says the save failed stays until it is answered, longer than
// the ending is otherwise given.
TEST_F(EditorStartAndEnd, TheFailureBoxWaitsForItsAnswer)
{
    start({"levels/missing/new.lvl"});
    waitForFirstFrame();
    tapKey("Escape");
    ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << "no message box";
    EXPECT_FALSE(waitUntil([&] { return !isRunning(run); }, kLongerThanTheGrace))
        << "the editor ended before the box was answered";
    EXPECT_TRUE(answerMessageBox(run, kPatience));
    EXPECT_EQ(waitForExit(run, kPatience), 1);
}

// A recovery folder the start leaves out (another user's) is named on
// standard error while the window shows, not only once the editor quits,
// and only once.
TEST_F(EditorStartAndEnd, ARefusedRecoveryFolderIsToldAtTheStart)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to hand a folder to another user";
    const std::string state = recoveryFolder();
    mkdir(state.c_str(), 0777);
    ASSERT_EQ(chown(state.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(chmod(state.c_str(), 0777), 0);
    // The next folder, the editor's own user's.
    mkdir(work.file("next").c_str(), 0700);
    const EnvironmentSetting tmpdir("TMPDIR", work.file("next").c_str());
    writeFile(work.file("levels/castle.lvl"), blankLevel());
    const std::string log = work.file("errors.log");
    const std::string told =
        "The recovery folder \"" + state + "\" is not used: it belongs to another user.\n";
    start({"levels/castle.lvl"}, false, log);
    waitForFirstFrame();
    EXPECT_EQ(readFile(log), told);
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(log), told);
}

// A folder that becomes another user's while the editor runs is refused
// when the working copy is first written, and told at the quit, once.
TEST_F(EditorStartAndEnd, AFolderRefusedDuringTheRunIsToldAtTheQuit)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to hand a folder to another user";
    const std::string state = recoveryFolder();
    mkdir(state.c_str(), 0700);
    mkdir(work.file("next").c_str(), 0700);
    const EnvironmentSetting tmpdir("TMPDIR", work.file("next").c_str());
    writeFile(work.file("levels/castle.lvl"), blankLevel());
    const std::string log = work.file("errors.log");
    start({"levels/castle.lvl"}, false, log);
    waitForFirstFrame();
    ASSERT_EQ(chown(state.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(chmod(state.c_str(), 0777), 0);
    editFirstCell();
    ASSERT_TRUE(waitUntil([&] { return !folderEntries(work.file("next")).empty(); }, kPatience))
        << "no working copy in the next folder";
    EXPECT_EQ(readFile(log), "");
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(log),
              "The recovery folder \"" + state + "\" is not used: it belongs to another user.\n");
    EXPECT_TRUE(folderEntries(state).empty());
}
