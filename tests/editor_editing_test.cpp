// The editor from start to quit, driven by real key events, checked by what
// it shows and what it leaves on disk.
#include "editor_session.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorEditing = Editor;

TEST_F(EditorEditing, TypicalEditIsSavedOnEscapeRelease)
{
    // The 6 at (3, 3) tells the old file from a blank level, so both the blank read before the
    // edit and the final contents show that nothing of it survived.
    writeFile(work.file("levels/newLevel.lvl"), levelWith(3, 3, '6'));
    start({});
    waitForFirstFrame();
    // The blank level replaced the old one before the window opened.
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), blankLevel());
    EXPECT_EQ(windowTitle(window), "Gorvane Level Editor");
    const WindowImage first = captureWindow(window);
    EXPECT_EQ(first.width, 768);
    EXPECT_EQ(first.height, 672);
    EXPECT_EQ(first.at(400, 50), (Rgb{0, 0, 0})) << "rows 0 and 1 stay black";

    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    // The edit raises cell (0, 2) from 0 to 1, and the rest of the file must still be blank.
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), levelWith(0, 2, '1'));
}

TEST_F(EditorEditing, HoldingEscapeDoesNotQuit)
{
    writeFile(work.file("level.lvl"), blankLevel());
    start({"level.lvl"});
    waitForFirstFrame();
    pressKey("Escape");
    // Right moves the cursor: once that shows, Escape's press has been handled.
    tapKey("Right");
    // Key events are handled in order, so the moved cursor proves that the earlier Escape press
    // was taken too. Without this wait the check below could pass merely because the editor had
    // not got to the press yet.
    waitForScreen([](const WindowImage& i) { return cursorEdge(i, 1, 2) == kWhite; },
                  "the cursor on the next column");
    EXPECT_TRUE(isRunning(run));
    releaseKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
}

TEST_F(EditorEditing, ClosingTheWindowQuitsAndSaves)
{
    // A level in a loose form is rewritten in the editor's form.
    std::string loose = withCrLf(blankLevel());
    // Index 0 is cell (0, 0), ahead of every line end, so the CR LF form doesn't shift it.
    loose[0] = '4';
    writeFile(work.file("levels/loose.lvl"), loose);
    start({"levels/loose.lvl"});
    waitForFirstFrame();
    requestWindowClose(window);
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/loose.lvl")), levelWith(0, 0, '4'));
}

TEST_F(EditorEditing, OnlyTheFirstArgumentIsReadAndWritten)
{
    writeFile(work.file("first.lvl"), levelWith(5, 7, '3'));
    // This text is no level, so a save over it would change its bytes.
    writeFile(work.file("second.lvl"), "not a level, never touched");
    start({"first.lvl", "second.lvl"});
    waitForFirstFrame();
    EXPECT_EQ(cellCentre(captureWindow(window), 5, 7), cellCentre(captureWindow(window), 8, 8))
        << "frame 3 on (5, 7) is the marker's picture";
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    // Both the 3 that was read at (5, 7) and the edit at (0, 2) must be in the saved file.
    const std::string expected = withFirstCellRaised(levelWith(5, 7, '3'));
    EXPECT_EQ(readFile(work.file("first.lvl")), expected);
    EXPECT_EQ(readFile(work.file("second.lvl")), "not a level, never touched");
    EXPECT_FALSE(fileExists(work.file("levels/newLevel.lvl")));
}

TEST_F(EditorEditing, ANewPathStartsABlankLevelThatIsCreatedOnQuit)
{
    start({"levels/mine.lvl"});
    waitForFirstFrame();
    // Unlike a start without a path, which writes its blank level before the window opens, a named
    // new level has no file until the quit.
    EXPECT_FALSE(fileExists(work.file("levels/mine.lvl")));
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/mine.lvl")), levelWith(0, 2, '1'));
}

TEST_F(EditorEditing, WithoutADisplayItEndsWith255AfterWritingTheBlankLevel)
{
    writeFile(work.file("levels/newLevel.lvl"), levelWith(1, 1, '2'));
    // With no display the start fails only after the blank level is written, so the file has
    // changed although no window ever opened.
    run = startEditorProcess(EDITOR_PATH, work.path, {}, DisplayUse::none);
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), blankLevel());
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl~")), levelWith(1, 1, '2'))
        << "the level that was there is kept";

    // Three cells are less than a whole level: a save in the editor's own form would show as a
    // longer file.
    writeFile(work.file("given.lvl"), "1,2,3");
    run = startEditorProcess(EDITOR_PATH, work.path, {"given.lvl"}, DisplayUse::none);
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(readFile(work.file("given.lvl")), "1,2,3") << "nothing is saved after a failed start";
}

TEST_F(EditorEditing, ALevelThatCannotBeReadStopsTheEditorWithAMessage)
{
    // A folder under the level's name exists but can't be read as a file, which sets this case
    // apart from a missing level, which starts blank.
    mkdir(work.file("levels/folder.lvl").c_str(), 0755);
    start({"levels/folder.lvl"});
    // The box has to be answered before the wait, because the editor doesn't end while it is open.
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_TRUE(std::filesystem::is_empty(work.file("levels/folder.lvl")));
}

TEST_F(EditorEditing, MissingSpritesStopTheStartWithAMessageAndSaveNothing)
{
    std::filesystem::remove(work.file("sprites/characters/hydra.png"));
    // As a one-cell level, the file would show a save by growing to the full form.
    writeFile(work.file("level.lvl"), "5");
    start({"level.lvl"});
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(readFile(work.file("level.lvl")), "5");
}
