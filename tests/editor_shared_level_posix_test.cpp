// Levels that others share, end to end: two editors on one level ended
// together, and a shared sticky folder where another user plants a link.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "editor_session.h"

namespace {

constexpr uid_t kOtherUser = 65533;

// The level with cell (0, 2) set to `value`.
std::string withFirstCell(std::string level, char value)
{
    level[2 * kLineLength] = value;
    return level;
}

}  // namespace

// A log-out sends SIGTERM to every editor at once. Two editors on one level,
// each with its own edit: both exit 0, and neither edit is lost, since the
// later save finds the level changed on disk and keeps it as NAME~. The
// folder holds nothing else afterwards.
TEST_F(Editor, TwoEditorsOnOneLevelEndedTogetherLoseNothing)
{
    constexpr int kRounds = 25;
    const std::string original = levelWith(7, 7, '3');
    const std::set<std::string> bothEdits = {withFirstCell(original, '1'),
                                             withFirstCell(original, '2')};
    for (int round = 0; round < kRounds; ++round) {
        writeFile(work.file("levels/shared.lvl"), original);
        std::remove(work.file("levels/shared.lvl~").c_str());
        EditorRun editors[2];
        for (int which = 0; which < 2; ++which) {
            start({"levels/shared.lvl"});
            editors[which] = run;
            waitForFirstFrame();
            switchMode(kRed);
            for (int press = 0; press <= which; ++press) raiseFirstCell();
        }
        kill(editors[0].pid, SIGTERM);
        kill(editors[1].pid, SIGTERM);
        EXPECT_EQ(waitForExit(editors[0], kPatience), 0) << "round " << round;
        EXPECT_EQ(waitForExit(editors[1], kPatience), 0) << "round " << round;
        ASSERT_EQ(folderEntries(work.file("levels")),
                  (std::set<std::string>{"shared.lvl", "shared.lvl~"}))
            << "round " << round;
        ASSERT_EQ((std::set<std::string>{readFile(work.file("levels/shared.lvl")),
                                         readFile(work.file("levels/shared.lvl~"))}),
                  bothEdits)
            << "round " << round;
    }
}

// A new level in a sticky folder anyone may write to, as /tmp: before the
// quit another user plants a link there to a file of the user's. The link
// is not followed: the save fails, the file stays as it was, and the work
// goes to a recovery copy.
TEST_F(Editor, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: needs root, to plant another user's link";
    const std::string shared = work.file("shared");
    makeFolder(shared);
    chmod(shared.c_str(), 01777);
    writeFile(work.file("mine.lvl"), "the user's own file");
    start({shared + "/new.lvl"});
    waitForFirstFrame();
    editFirstCell();
    ASSERT_EQ(symlink(work.file("mine.lvl").c_str(), (shared + "/new.lvl").c_str()), 0);
    ASSERT_EQ(lchown((shared + "/new.lvl").c_str(), kOtherUser, kOtherUser), 0);
    tapKey("Escape");
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    EXPECT_EQ(readFile(work.file("mine.lvl")), "the user's own file");
    EXPECT_EQ(folderEntries(shared), std::set<std::string>{"new.lvl"});
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(blankLevel()));
}
