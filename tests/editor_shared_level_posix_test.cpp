// A level in a shared sticky folder, end to end: another user plants a link
// where the editor will save.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "editor_session.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorSharedLevelPosix = Editor;

namespace {

constexpr uid_t kOtherUser = 65533;

}  // namespace

// A new level in a sticky folder anyone may write to, as /tmp: before the
// quit another user plants a link there to a file of the user's. The link
// is not followed: the save fails, the file stays as it was, and the work
// goes to a recovery copy.
TEST_F(EditorSharedLevelPosix, AnotherUsersLinkInASharedFolderIsNotFollowed)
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
