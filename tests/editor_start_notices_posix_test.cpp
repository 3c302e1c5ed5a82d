// What the start says and asks, end to end: a recovery folder left out is
// named as every message names a path; once the question about earlier
// work is answered, a quit from outside is taken as the user quitting again;
// and a failed start with no room for a box says so on standard error alone.
#include <signal.h>
#include <sys/stat.h>

#include "editor_session.h"
#include "environment_setting.h"

using EditorStartNotices = Editor;

// A folder whose name would act on a terminal is named with those bytes
// written out, like any other path in a message.
TEST_F(EditorStartNotices, ARefusedRecoveryFolderIsNamedAsPathsAreShown)
{
    const std::string stateHome = work.file("state\x1b[2J");
    mkdir(stateHome.c_str(), 0700);
    const std::string refused = stateHome + "/gorvane-editor";
    mkdir(refused.c_str(), 0700);
    ASSERT_EQ(chmod(refused.c_str(), 0777), 0);
    const EnvironmentSetting state("XDG_STATE_HOME", stateHome.c_str());
    writeFile(work.file("levels/castle.lvl"), blankLevel());
    const std::string log = work.file("errors.log");
    start({"levels/castle.lvl"}, false, log);
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(log), "The recovery folder \"" + work.file("state\\x1b[2J") +
                                 "/gorvane-editor\" is not used: others may write to it.\n");
}

// While the question waits, a quit request ends the editor at once, with
// the status of a start that failed, and leaves the level and the work as
// they were; after either answer, it saves the level as Escape would.
TEST_F(EditorStartNotices, AQuitFromOutsideEndsAtOnceOnlyWhileTheQuestionWaits)
{
    const std::string original = levelWith(7, 7, '3');
    const std::string raised = withFirstCell(original, '1');
    struct QuitCase {
        const char* answer;  // nullptr: the quit comes while the question waits
        int status;
        std::string level;  // the level file after the quit
    };
    const QuitCase cases[] = {{nullptr, 255, original}, {"y", 0, raised}, {"n", 0, original}};
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "unanswered");
        // Earlier work: an editor killed with a change in its working copy.
        writeFile(work.file("levels/castle.lvl"), original);
        std::filesystem::remove_all(recoveryFolder());
        start({"levels/castle.lvl"});
        waitForFirstFrame();
        switchMode(kRed);
        raiseFirstCell();
        ASSERT_TRUE(waitForCopies({raised})) << "no working copy with the change";
        kill(run.pid, SIGKILL);
        waitForExit(run, kPatience);

        start({"levels/castle.lvl"});
        if (c.answer == nullptr) {
            ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << "no question";
        } else {
            ASSERT_TRUE(answerQuestion(run, c.answer, kPatience));
            waitForFirstFrame();
        }
        kill(run.pid, SIGTERM);
        EXPECT_EQ(waitForExit(run, kPatience), c.status);
        EXPECT_EQ(readFile(work.file("levels/castle.lvl")), c.level);
        if (c.answer == nullptr) {
            EXPECT_TRUE(waitForCopies({raised})) << "the work was not kept";
        }
    }
}

// With no room for a box's thread (a limit of the user's processes that
// leaves the editor its one thread), a level that can't be read is said on
// standard error alone, and the start ends with its own status: the box's
// toolkit, which would end the process when it can't make its threads, is
// never started.
TEST_F(EditorStartNotices, AnUnreadableLevelWithNoRoomForABoxEndsWithItsStatus)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to start the editor as a user of its own";
    // A user no other test shares, and a copy of the editor it may run.
    const std::string user = std::to_string(40000 + (getpid() + 1) % 20000);
    const std::string editor = work.file("gorvane-editor");
    std::filesystem::copy_file(EDITOR_PATH, editor);
    chmod(editor.c_str(), 0755);
    mkdir(work.file("levels/folder.lvl").c_str(), 0755);
    // The leak check at exit would need a thread of its own.
    const char* const sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string options = sanitizer != nullptr && sanitizer[0] != '\0'
                                    ? std::string(sanitizer) + ":detect_leaks=0"
                                    : "detect_leaks=0";
    const EnvironmentSetting noLeakCheck("ASAN_OPTIONS", options.c_str());
    const std::string log = work.file("errors.log");
    run = startEditorProcess("/usr/bin/setpriv", work.path,
                             {"--reuid=" + user, "--regid=" + user, "--clear-groups",
                              "/usr/bin/prlimit", "--nproc=1", editor, "levels/folder.lvl"},
                             DisplayUse::inherited, false, log);
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(readFile(log), "Failed to read level file \"levels/folder.lvl\"!\n");
}
