// No edit and no file is lost, end to end: files the editor didn't write
// are kept as NAME~ before they are replaced. (Quit requests from outside, a
// lost display and the longest names are each system's own: see
// editor_keeps_work_posix_test.cpp and editor_windows_test.cpp.)
#include "editor_session.h"

// Opened and quit at once, a file the editor didn't write is kept as it was.
TEST_F(Editor, AFileInAnotherFormIsKeptAsNameTilde)
{
    const std::string notes = "# My notes\r\nNot a level at all.\r\n";
    writeFile(work.file("levels/notes.txt"), notes);
    start({"levels/notes.txt"}, false, work.file("errors.log"));
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/notes.txt~")), notes);
    EXPECT_NE(readFile(work.file("errors.log"))
                  .find("The earlier contents of \"levels/notes.txt\" were kept in"),
              std::string::npos);
}

TEST_F(Editor, AChangeMadeOnDiskDuringTheRunIsKept)
{
    writeFile(work.file("levels/shared.lvl"), levelWith(3, 3, '3'));
    start({"levels/shared.lvl"});
    waitForFirstFrame();
    editFirstCell();
    writeFile(work.file("levels/shared.lvl"), levelWith(12, 12, '5'));  // another program's save
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/shared.lvl~")), levelWith(12, 12, '5'));
    EXPECT_EQ(readFile(work.file("levels/shared.lvl")), withFirstCellRaised(levelWith(3, 3, '3')));
}

TEST_F(Editor, AStartWithoutAPathKeepsTheLevelItBlanks)
{
    writeFile(work.file("levels/newLevel.lvl"), levelWith(2, 5, '4'));
    start({});
    waitForFirstFrame();
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl~")), levelWith(2, 5, '4'));
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), blankLevel());
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), withFirstCellRaised(blankLevel()));
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl~")), levelWith(2, 5, '4'));
}

// A level behind a file where a folder should be is not a new level: it
// stops the editor with a message, and nothing is written.
TEST_F(Editor, ALevelBehindAFileStopsTheEditor)
{
    writeFile(work.file("levels/plain"), "a file where a folder should be");
    start({"levels/plain/level.lvl"});
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(readFile(work.file("levels/plain")), "a file where a folder should be");
    EXPECT_TRUE(recoveryCopies().empty());
}
