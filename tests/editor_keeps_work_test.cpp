// No edit and no file is lost, end to end: files the editor didn't write
// are kept as NAME~ before they are replaced, and a level that can't be
// replaced keeps the work in a recovery copy. (Quit requests from outside, a
// lost display and the longest names are each system's own: see
// editor_keeps_work_posix_test.cpp and editor_wine_test.cpp.)
#include <signal.h>
#include <sys/stat.h>

#include "editor_lines.h"
#include "editor_session.h"
#include "quit_from_outside.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorKeepsWork = Editor;

namespace {

// A read-only level: as root a file's mode doesn't bar writing, so on Linux
// the editor runs as nobody (with a folder that would take a new file).
// Wine shows a file without write permission as one with the read-only
// attribute, whoever runs it.
constexpr bool kAsUnprivileged = !kUnderWine;

}  // namespace

// A read-only level is never replaced; the work goes to a recovery copy
// (only for the user's eyes on Linux), which the message box and standard
// error name.
TEST_F(EditorKeepsWork, AReadOnlyLevelIsNeverReplacedAndTheWorkIsKept)
{
    chmod(work.file("levels").c_str(), 0777);
    editALockedLevelAndQuit(kAsUnprivileged, work.file("errors.log"));
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    EXPECT_EQ(readFile(work.file("levels/locked.lvl")), levelWith(9, 9, '2'));

    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(levelWith(9, 9, '2')));
    const std::string name = copies[0].substr(copies[0].rfind('/') + 1);
    EXPECT_EQ(name.rfind("locked.", 0), 0u) << name;
    if (!kUnderWine) {
        EXPECT_EQ(modeOf(work.file("levels/locked.lvl")), 0444u);
        EXPECT_EQ(modeOf(copies[0]), 0600u);
    }
    const std::string message =
        "Failed to save level file \"levels/locked.lvl\"! The level was "
        "kept in \"" +
        copyAsTheEditorNamesIt(copies[0]) + "\"." + kLineEnd;
    // The toolkit behind the box may write lines of its own there too.
    const std::string log = readFile(work.file("errors.log"));
    EXPECT_EQ(editorLines(log), std::vector<std::string>{message}) << log;
}

// While a message box waits for an answer there is nothing left to save: a
// quit request ends the editor at once, with the status it was ending with,
// and one that came before the box never lets it wait.
TEST_F(EditorKeepsWork, AMessageBoxDoesNotHoldUpAQuitRequest)
{
    makeFolder(work.file("levels/folder.lvl"));  // a level that can't be read
    start({"levels/folder.lvl"});
    ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << "no message box";
    quitFromOutside(run);
    EXPECT_EQ(waitForExit(run, kPatience), 255);

    chmod(work.file("levels").c_str(), 0777);
    editALockedLevelAndQuit(kAsUnprivileged);
    ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << "no message box";
    quitFromOutside(run);
    EXPECT_EQ(waitForExit(run, kPatience), 1) << "the save had failed";
    EXPECT_EQ(recoveryCopies().size(), 1u);

    std::filesystem::remove_all(recoveryFolder());
    std::filesystem::remove(work.file("levels/locked.lvl"));
    writeFile(work.file("levels/locked.lvl"), levelWith(9, 9, '2'));
    chmod(work.file("levels/locked.lvl").c_str(), 0444);
    start({"levels/locked.lvl"}, kAsUnprivileged);
    waitForFirstFrame();
    editFirstCell();
    quitFromOutside(run);  // a quit, not answered by anyone: the save fails
    EXPECT_EQ(waitForExit(run, kPatience), 1) << "the box for the failed save waited";
    EXPECT_EQ(recoveryCopies().size(), 1u);
}

// Opened and quit at once, a file the editor didn't write is kept as it was.
TEST_F(EditorKeepsWork, AFileInAnotherFormIsKeptAsABackup)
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

// A backup that already holds something else is someone's work too: the
// save keeps it in a recovery copy before it becomes the backup, and
// standard error names the backup and that copy.
TEST_F(EditorKeepsWork, AnEarlierBackupIsKeptInARecoveryCopyAndNamed)
{
    const std::string notes = "# My notes\r\nNot a level at all.\r\n";
    const std::string olderNotes = "# Older notes\r\n";
    writeFile(work.file("levels/notes.txt"), notes);
    writeFile(work.file("levels/notes.txt~"), olderNotes);
    start({"levels/notes.txt"}, false, work.file("errors.log"));
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/notes.txt~")), notes);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), olderNotes);
    const std::string log = readFile(work.file("errors.log"));
    // The backup is named as the editor made its name: from the level's,
    // in the system's own form.
    const std::string backup = kUnderWine ? "levels\\notes.txt~" : "levels/notes.txt~";
    EXPECT_NE(log.find("The earlier contents of \"" + backup + "\" were kept in \"" +
                       copyAsTheEditorNamesIt(copies[0]) + "\"."),
              std::string::npos)
        << log;
}

// A level in the editor's own form that nothing else touched is replaced
// without a copy and without a word.
TEST_F(EditorKeepsWork, ALevelInTheEditorsOwnFormGetsNoCopy)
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
TEST_F(EditorKeepsWork, AChangeMadeOnDiskDuringTheRunIsKept)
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

TEST_F(EditorKeepsWork, AStartWithoutAPathKeepsTheLevelItBlanks)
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
TEST_F(EditorKeepsWork, ALevelBehindAFileStopsTheEditor)
{
    writeFile(work.file("levels/plain"), "a file where a folder should be");
    start({"levels/plain/level.lvl"});
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(readFile(work.file("levels/plain")), "a file where a folder should be");
    EXPECT_TRUE(recoveryCopies().empty());
}
