// A save never replaces what the editor didn't write without keeping it: a
// file in another form, or one changed on disk since it was read, is kept as
// NAME~ first. A level in the editor's own form that nothing else touched
// gets no copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "save/level_save.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// Opens the level as the editor does at start: the save then expects the
// editor's own form of what it read.
LevelSave openedLevel(const std::string& path, LevelGrid& grid)
{
    LevelSave save;
    if (readLevel(path, grid) == LevelReadResult::read) {
        save.expected = {true, levelText(&grid)};
    }
    return save;
}

std::string utf16(const std::string& ascii)
{
    std::string text = "\xFF\xFE";
    for (const char c : ascii) text += std::string{c, '\0'};
    return text;
}

}  // namespace

TEST(Backup, AFileInAnotherFormIsKeptBesideTheLevel)
{
    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"carriage-return line ends", "1,2,3,4,5,6,0,1,2,3,4,5,6,0,1,2\r\n"},
        {"a byte-order mark", "\xEF\xBB\xBF" + levelOfType(2)},
        {"spaces after the commas", "1, 2, 3\n"},
        {"a text opened by mistake", "# Notes\n\nThese are not a level.\n"},
        {"a level saved as UTF-16", utf16(levelOfType(3))},
        {"a short level", "0,0,0\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("level.lvl");
        writeFile(path, c.contents);
        chmod(path.c_str(), 0640);
        LevelGrid grid{};
        initialiseGeometry(grid);
        LevelSave save = openedLevel(path, grid);
        ASSERT_TRUE(writeLevel(path, grid, &save)) << c.what;
        EXPECT_EQ(readFile(path + "~"), c.contents) << c.what;
        EXPECT_EQ(modeOf(path + "~"), 0640u) << c.what;
        EXPECT_EQ(save.kept.backupPath, path + "~") << c.what;
        EXPECT_EQ(readFile(path), levelText(&grid)) << c.what << ": the level as usual";
    }
}

TEST(Backup, ALevelInTheEditorsOwnFormGetsNoCopy)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(4));
    LevelGrid grid{};
    LevelSave save = openedLevel(path, grid);
    grid.tiles[3][3].type = 5;  // an edit
    ASSERT_TRUE(writeLevel(path, grid, &save));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
    EXPECT_TRUE(save.kept.backupPath.empty());
}

TEST(Backup, AChangeMadeOnDiskSinceReadingIsKept)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(4));
    writeFile(path + "~", "an older copy");
    LevelGrid grid{};
    LevelSave save = openedLevel(path, grid);
    writeFile(path, levelOfType(6));  // another program saves its version meanwhile
    ASSERT_TRUE(writeLevel(path, grid, &save));
    EXPECT_EQ(readFile(path + "~"), levelOfType(6)) << "the older copy is replaced";
    EXPECT_EQ(readFile(path), levelOfType(4));

    // A file that appears where there was none is someone's too; an empty
    // one holds nothing to lose.
    LevelSave fresh;  // expects no file
    writeFile(folder.file("new.lvl"), "made by another program");
    ASSERT_TRUE(writeLevel(folder.file("new.lvl"), grid, &fresh));
    EXPECT_EQ(readFile(folder.file("new.lvl~")), "made by another program");
    writeFile(folder.file("empty.lvl"), "");
    ASSERT_TRUE(writeLevel(folder.file("empty.lvl"), grid, &fresh));
    EXPECT_FALSE(fileExists(folder.file("empty.lvl~")));
}

// If the earlier contents can't be kept, they aren't replaced either.
TEST(Backup, ACopyThatCannotBeMadeStopsTheSave)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, "someone's notes");
    mkdir((path + "~").c_str(), 0755);
    LevelGrid grid = gridOfType(1);
    LevelSave save;
    save.expected = {true, levelText(&grid)};
    EXPECT_FALSE(writeLevel(path, grid, &save));
    EXPECT_TRUE(levelStream.fail());
    EXPECT_EQ(readFile(path), "someone's notes");
    EXPECT_EQ(folderEntries(folder.path), (std::set<std::string>{"level.lvl", "level.lvl~"}));
}
