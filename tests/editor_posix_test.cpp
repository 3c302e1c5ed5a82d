// What only a POSIX system has to show: permission bits that bar an
// unprivileged user, and symbolic links. (The Windows editor has its own
// read-only case in editor_windows_test.cpp.)
#include <sys/stat.h>
#include <unistd.h>

#include "editor_session.h"

TEST_F(Editor, ALevelWithoutReadPermissionStopsTheEditorWithAMessage)
{
    writeFile(work.file("levels/secret.lvl"), levelWith(0, 0, '3'));
    chmod(work.file("levels/secret.lvl").c_str(), 0200);  // writable, not readable
    chmod(work.file("levels").c_str(), 0777);
    start({"levels/secret.lvl"}, true);
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    chmod(work.file("levels/secret.lvl").c_str(), 0644);
    EXPECT_EQ(readFile(work.file("levels/secret.lvl")), levelWith(0, 0, '3'));
}

// As root a file's mode doesn't bar writing, so the editor runs as nobody.
TEST_F(Editor, AReadOnlyLevelIsNeverReplaced)
{
    chmod(work.file("levels").c_str(), 0777);  // the folder would take a new file
    writeFile(work.file("levels/locked.lvl"), levelWith(9, 9, '2'));
    chmod(work.file("levels/locked.lvl").c_str(), 0444);
    start({"levels/locked.lvl"}, true);
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    EXPECT_EQ(readFile(work.file("levels/locked.lvl")), levelWith(9, 9, '2'));
    struct stat status;
    ASSERT_EQ(stat(work.file("levels/locked.lvl").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
}

TEST_F(Editor, ASymbolicLinkSurvivesASave)
{
    mkdir(work.file("store").c_str(), 0755);
    writeFile(work.file("store/real.lvl"), levelWith(3, 5, '5'));
    ASSERT_EQ(symlink("../store/real.lvl", work.file("levels/link.lvl").c_str()), 0);
    start({"levels/link.lvl"});
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    struct stat status;
    ASSERT_EQ(lstat(work.file("levels/link.lvl").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    const std::string expected = withFirstCellRaised(levelWith(3, 5, '5'));
    EXPECT_EQ(readFile(work.file("store/real.lvl")), expected);
}
