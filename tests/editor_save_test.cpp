// The save at quit, end to end: where the level can't be written the editor
// says so, ends with status 1, leaves the old file whole and keeps the work
// in a recovery copy; links, odd names and folders that appear late are
// saved to as a user expects.
#include "editor_session.h"
#include "tiny_disk.h"

TEST_F(Editor, AFullDiskKeepsTheOldLevelAndEndsWithStatus1)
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

// As root a file's mode doesn't bar writing, so the editor runs as nobody.
// The save fails, and the work is kept in a recovery copy that the message
// box and standard error name.
TEST_F(Editor, AReadOnlyLevelIsNeverReplacedAndTheWorkIsKept)
{
    chmod(work.file("levels").c_str(), 0777);  // the folder would take a new file
    writeFile(work.file("levels/locked.lvl"), levelWith(9, 9, '2'));
    chmod(work.file("levels/locked.lvl").c_str(), 0444);
    start({"levels/locked.lvl"}, true, work.file("errors.log"));
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    EXPECT_EQ(readFile(work.file("levels/locked.lvl")), levelWith(9, 9, '2'));
    EXPECT_EQ(modeOf(work.file("levels/locked.lvl")), 0444u);

    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(levelWith(9, 9, '2')));
    EXPECT_EQ(modeOf(copies[0]), 0600u);
    EXPECT_EQ(copies[0].rfind(work.file("state/gorvane-editor/locked."), 0), 0u) << copies[0];
    const std::string message =
        "Failed to save level file \"levels/locked.lvl\"! The level was "
        "kept in \"" +
        copies[0] + "\".\n";
    EXPECT_EQ(readFile(work.file("errors.log")), message);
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

TEST_F(Editor, APathWithSpacesAndNonAsciiCharacters)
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

TEST_F(Editor, AMissingFolderIsNeverCreated)
{
    start({"nowhere/level.lvl"});
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    EXPECT_FALSE(fileExists(work.file("nowhere")));
}

TEST_F(Editor, ALevelsFolderMadeWhileTheEditorRunsIsSavedTo)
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
TEST_F(Editor, AFileOfRandomBytesOpensAndSavesStably)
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
    EXPECT_EQ(saves[0].size(), 14u * 32u);
    EXPECT_EQ(saves[1], saves[0]);
}
