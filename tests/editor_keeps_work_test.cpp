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

// A level in the editor's own form that nothing else touched is replaced
// without a copy and without a word.
TEST_F(Editor, ALevelInTheEditorsOwnFormGetsNoCopy)
{
    writeFile(work.file("levels/own.lvl"), levelWith(11, 4, '5'));
    start({"levels/own.lvl"}, false, work.file("errors.log"));
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/own.lvl")), levelWith(11, 4, '5'));
    EXPECT_FALSE(fileExists(work.file("levels/own.lvl~")));
    EXPECT_EQ(readFile(work.file("errors.log")), "");
}

// Whatever another program did to the level while the editor ran, the save
// keeps it as NAME~: its own save, or a file it cut short.
TEST_F(Editor, AChangeMadeOnDiskDuringTheRunIsKept)
{
    const std::string level = levelWith(3, 3, '3');
    const struct {
        const char* what;
        std::string onDisk;
    } cases[] = {
        {"another program's save", levelWith(12, 12, '5')},
        {"the file cut short", level.substr(0, 3 * kLineLength)},
    };
    for (const auto& c : cases) {
        const std::string path = work.file(std::string("levels/") + c.what + ".lvl");
        writeFile(path, level);
        start({std::string("levels/") + c.what + ".lvl"});
        waitForFirstFrame();
        editFirstCell();
        writeFile(path, c.onDisk);
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0) << c.what;
        EXPECT_EQ(readFile(path + "~"), c.onDisk) << c.what;
        EXPECT_EQ(readFile(path), withFirstCellRaised(level)) << c.what;
    }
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
