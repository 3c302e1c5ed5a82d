// The save at quit, end to end: where the level can't be written the editor
// says so, ends with status 1, leaves the old file whole and keeps the work
// in a recovery copy; links, odd names and folders that appear late are
// saved to as a user expects.
#include "editor_session.h"
#include "tiny_disk.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorSaving = Editor;

TEST_F(EditorSaving, AFullDiskKeepsTheOldLevelAndEndsWithStatus1)
{
    TinyDisk disk(work.file("disk"), 64);
    if (!disk.mounted) GTEST_SKIP() << "SKIPPED: mounting a small tmpfs was refused (needs root)";
    writeFile(disk.path + "/level.lvl", levelWith(4, 4, '4'));
    start({"disk/level.lvl"});
    waitForFirstFrame();
    editFirstCell();
    fillDisk(disk.path);
    tapKey("Escape");
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    EXPECT_EQ(readFile(disk.path + "/level.lvl"), levelWith(4, 4, '4'));
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u) << "the work is kept elsewhere";
    EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(levelWith(4, 4, '4')));
}

TEST_F(EditorSaving, APathWithSpacesAndNonAsciiCharacters)
{
    const std::string name = "levels/my level \xC3\xBC \xE6\xA3\xAE.lvl";  // "ü", "森"
    writeFile(work.file(name), levelWith(15, 13, '6'));
    start({name});
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    const std::string expected = withFirstCellRaised(levelWith(15, 13, '6'));
    EXPECT_EQ(readFile(work.file(name)), expected);
}

// A level whose folder isn't there at quit, whether it never was or went
// while the editor ran: the save fails and says so, and the folder is never
// made.
TEST_F(EditorSaving, AMissingFolderIsNeverCreated)
{
    for (const bool removedWhileRunning : {false, true}) {
        const char* what = removedWhileRunning ? "removed while running" : "never there";
        if (removedWhileRunning) {
            makeFolder(work.file("nowhere"));
            writeFile(work.file("nowhere/level.lvl"), levelWith(2, 2, '2'));
        }
        start({"nowhere/level.lvl"});
        waitForFirstFrame();
        if (removedWhileRunning) std::filesystem::remove_all(work.file("nowhere"));
        tapKey("Escape");
        EXPECT_TRUE(answerMessageBox(run, kPatience)) << what << ": no message box";
        EXPECT_EQ(waitForExit(run, kPatience), 1) << what;
        EXPECT_FALSE(fileExists(work.file("nowhere"))) << what;
    }
    EXPECT_EQ(recoveryCopies().size(), 2u) << "the work kept both times";
}

TEST_F(EditorSaving, ALevelsFolderMadeWhileTheEditorRunsIsSavedTo)
{
    std::filesystem::remove(work.file("levels"));
    start({});
    waitForFirstFrame();
    EXPECT_FALSE(fileExists(work.file("levels")));
    mkdir(work.file("levels").c_str(), 0755);
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), levelWith(0, 2, '1'));
}

// A file of random bytes opens without harm, and once saved by the editor it
// is a level: opened and saved again, it comes back byte for byte.
TEST_F(EditorSaving, AFileOfRandomBytesOpensAndSavesStably)
{
    std::string noise(3000, '\0');
    unsigned state = 20261218;
    for (char& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 23);
    }
    writeFile(work.file("noise.lvl"), noise);
    std::string saves[2];
    for (std::string& saved : saves) {
        start({"noise.lvl"});
        waitForFirstFrame();
        tapKey("Escape");
        ASSERT_EQ(waitForExit(run, kPatience), 0);
        saved = readFile(work.file("noise.lvl"));
    }
    EXPECT_EQ(saves[0].size(), kLevelFileSize);
    EXPECT_EQ(saves[1], saves[0]);
}
