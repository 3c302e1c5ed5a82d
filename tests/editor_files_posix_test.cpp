// What only a POSIX system has to show: permission bits that bar an
// unprivileged user, symbolic links and devices. (A read-only level, which
// both systems have, is in editor_keeps_work_test.cpp.)
#include <sys/stat.h>
#include <unistd.h>

#include "editor_session.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorFilesPosix = Editor;

TEST_F(EditorFilesPosix, ALevelWithoutReadPermissionStopsTheEditorWithAMessage)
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

TEST_F(EditorFilesPosix, ASymbolicLinkSurvivesASave)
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

// A level that became a link to a full device while the editor ran: the
// bytes go nowhere, so the save failed and says so, and the work is kept.
TEST_F(EditorFilesPosix, ASaveWhoseBytesWentNowhereIsReportedAsFailed)
{
    writeFile(work.file("levels/full.lvl"), levelWith(8, 3, '4'));
    start({"levels/full.lvl"}, false, work.file("errors.log"));
    waitForFirstFrame();
    std::filesystem::remove(work.file("levels/full.lvl"));
    ASSERT_EQ(symlink("/dev/full", work.file("levels/full.lvl").c_str()), 0);
    editFirstCell();
    tapKey("Escape");
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(levelWith(8, 3, '4')));
    EXPECT_EQ(readFile(work.file("errors.log")).rfind("Failed to save level file", 0), 0u);
}
