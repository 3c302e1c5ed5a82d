// The level file format on the real file system: exact bytes written, a table
// of inputs read, the round trip, and the failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/path_names.h"
#include "save/level_save.h"
#include "save/save_file.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// 31 characters and the line end as this system writes it in text files.
const std::string kBlankLine = std::string("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0") + kLevelLineEnd;

// A level of digits in which every cell differs from its neighbours.
int referenceType(int column, int row)
{
    return (column * 3 + row * 7) % 10;
}

LevelGrid referenceGrid()
{
    LevelGrid grid{};
    initialiseGeometry(grid);
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row)
            cellAt(grid, column, row).type = referenceType(column, row);
    }
    return grid;
}

// The reference level written row by row, each value followed by `separator`
// (except the last of a row), each row by `lineEnd`.
std::string referenceText(const std::string& separator, const std::string& lineEnd)
{
    std::string text;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            text += static_cast<char>('0' + referenceType(column, row));
            if (column < kGridColumns - 1) text += separator;
        }
        text += lineEnd;
    }
    return text;
}

std::vector<int> typesOf(const LevelGrid& grid)
{
    std::vector<int> types;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column)
            types.push_back(cellAt(grid, column, row).type);
    }
    return types;
}

}  // namespace

TEST(LevelFile, BlankLevelIsFourteenLinesOfSixteenZeros)
{
    TempFolder folder;
    ASSERT_TRUE(writeBlankLevel(folder.file("blank.lvl")));
    std::string expected;
    for (int row = 0; row < kGridRows; ++row) expected += kBlankLine;
    EXPECT_EQ(readFile(folder.file("blank.lvl")), expected);
}

TEST(LevelFile, WritesEveryRowInOrderWithSingleCommas)
{
    TempFolder folder;
    const LevelGrid grid = referenceGrid();
    ASSERT_TRUE(writeLevel(folder.file("level.lvl"), grid));
    EXPECT_EQ(readFile(folder.file("level.lvl")), referenceText(",", kLevelLineEnd));
}

TEST(LevelFile, WritingReplacesALongerFileCompletely)
{
    TempFolder folder;
    writeFile(folder.file("level.lvl"), std::string(5000, '7'));
    ASSERT_TRUE(writeBlankLevel(folder.file("level.lvl")));
    EXPECT_EQ(readFile(folder.file("level.lvl")).size(), 14 * kBlankLine.size());
}

struct ReadCase {
    const char* name;
    std::string contents;
    std::vector<int> expectedStart = {};  // the first cells in reading order
};

// Cells not set by the file keep the type they had: every case starts from
// a grid of 5s, so a cell that was not read shows as 5.
TEST(LevelFile, ReadsTheFirst224ValueCharacters)
{
    const std::string reference = referenceText(",", "\n");
    const std::string oneLine = referenceText("", "");
    const std::vector<ReadCase> cases = {
        {"line feeds", reference},
        {"carriage return and line feed", referenceText(",", "\r\n")},
        {"carriage returns", referenceText(",", "\r")},
        {"spaces after commas", referenceText(", ", "\n")},
        {"one line without commas", oneLine},
        {"no final line end", reference.substr(0, reference.size() - 1)},
        {"more than 224 values", reference + "9,9,9,9\n1,1\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + reference},
        {"a byte 0x1A, which ends a file read in text mode on Windows", "\x1A" + reference},
        {"a letter", "A" + oneLine.substr(1), {17}},
        {"bytes above 127", "\xFF\x80" + oneLine.substr(2), {207, 80}},
        {"the start of a byte-order mark only", "\xEF\xBB" + oneLine.substr(2), {191, 139}},
    };
    for (const ReadCase& c : cases) {
        TempFolder folder;
        writeFile(folder.file("in.lvl"), c.contents);
        LevelGrid grid = gridOfType(5);
        EXPECT_EQ(readLevel(folder.file("in.lvl"), grid), LevelReadResult::read) << c.name;
        std::vector<int> expected = typesOf(referenceGrid());
        std::copy(c.expectedStart.begin(), c.expectedStart.end(), expected.begin());
        EXPECT_EQ(typesOf(grid), expected) << c.name;
    }
}

TEST(LevelFile, ShortFileKeepsTheCellsItDoesNotReach)
{
    const std::vector<ReadCase> cases = {
        {"empty", ""},
        {"two values", "3,4\n", {3, 4}},
        {"only separators", ",,, \r\n\n"},
        {"a byte-order mark only", "\xEF\xBB\xBF"},
        {"one stray byte of a mark", "\xEF", {191}},
    };
    for (const ReadCase& c : cases) {
        TempFolder folder;
        writeFile(folder.file("in.lvl"), c.contents);
        LevelGrid grid = gridOfType(5);
        EXPECT_EQ(readLevel(folder.file("in.lvl"), grid), LevelReadResult::read) << c.name;
        std::vector<int> expected(224, 5);
        std::copy(c.expectedStart.begin(), c.expectedStart.end(), expected.begin());
        EXPECT_EQ(typesOf(grid), expected) << c.name;
    }
}

TEST(LevelFile, ReadingTouchesOnlyTypes)
{
    TempFolder folder;
    writeFile(folder.file("in.lvl"), referenceText(",", "\n"));
    LevelGrid grid = gridOfType(0);
    cellAt(grid, 4, 9).auxIndex = 12;
    ASSERT_EQ(readLevel(folder.file("in.lvl"), grid), LevelReadResult::read);
    EXPECT_EQ(cellAt(grid, 4, 9).auxIndex, 12);
    EXPECT_EQ(cellAt(grid, 15, 13).x, 240);
    EXPECT_EQ(cellAt(grid, 15, 13).y, 208);
}

// Every value a file can give survives a save and a reopen, and a second save
// is byte for byte the first: a letter is written back as the letter.
TEST(LevelFile, EveryReadableValueRoundTrips)
{
    TempFolder folder;
    LevelGrid spread = gridOfType(0);
    for (int index = 0; index < 224; ++index) {
        cellAt(spread, index % 16, index / 16).type = (index * 37) % 208;
    }
    // Long runs of the lowest value, each row ending in another: the reader
    // passes over runs without values a word at a time, never over these.
    LevelGrid runs = gridOfType(0);
    for (int row = 0; row < kGridRows; ++row) cellAt(runs, kGridColumns - 1, row).type = 1 + row;
    for (const LevelGrid& grid : {spread, runs}) {
        ASSERT_TRUE(writeLevel(folder.file("a.lvl"), grid));
        LevelGrid reread = gridOfType(2);
        ASSERT_EQ(readLevel(folder.file("a.lvl"), reread), LevelReadResult::read);
        EXPECT_EQ(typesOf(reread), typesOf(grid));
        ASSERT_TRUE(writeLevel(folder.file("b.lvl"), reread));
        EXPECT_EQ(readFile(folder.file("b.lvl")), readFile(folder.file("a.lvl")));
    }

    writeFile(folder.file("letter.lvl"), "A" + referenceText(",", kLevelLineEnd).substr(1));
    LevelGrid lettered = gridOfType(0);
    ASSERT_EQ(readLevel(folder.file("letter.lvl"), lettered), LevelReadResult::read);
    ASSERT_TRUE(writeLevel(folder.file("letter-saved.lvl"), lettered));
    EXPECT_EQ(readFile(folder.file("letter-saved.lvl")), readFile(folder.file("letter.lvl")));
}

TEST(LevelFile, MissingAndUnreadablePathsAreTold)
{
    TempFolder folder;
    LevelGrid grid = gridOfType(5);
    EXPECT_EQ(readLevel(folder.file("none.lvl"), grid), LevelReadResult::missing);
    EXPECT_EQ(readLevel(folder.file("no-folder/none.lvl"), grid), LevelReadResult::missing);
    makeFolder(folder.file("folder.lvl"));
    EXPECT_EQ(readLevel(folder.file("folder.lvl"), grid), LevelReadResult::unreadable);
    EXPECT_EQ(typesOf(grid), std::vector<int>(224, 5));
    // The stream serves the next file after a failure.
    writeFile(folder.file("in.lvl"), referenceText(",", "\n"));
    EXPECT_EQ(readLevel(folder.file("in.lvl"), grid), LevelReadResult::read);
    EXPECT_EQ(typesOf(grid), typesOf(referenceGrid()));
}

TEST(LevelFile, MissingFolderWritesNothingUntilItExists)
{
    TempFolder folder;
    const std::string path = folder.file("levels/new.lvl");
    EXPECT_FALSE(writeBlankLevel(path));
    EXPECT_TRUE(levelStream.fail());
    EXPECT_FALSE(fileExists(folder.file("levels")));
    makeFolder(folder.file("levels"));
    EXPECT_TRUE(writeLevel(path, referenceGrid()));
    EXPECT_FALSE(levelStream.fail());
    EXPECT_EQ(readFile(path), referenceText(",", kLevelLineEnd));
}

TEST(LevelFile, AFolderInTheWayIsNotReplaced)
{
    TempFolder folder;
    makeFolder(folder.file("taken.lvl"));
    EXPECT_FALSE(writeLevel(folder.file("taken.lvl"), referenceGrid()));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(folder.file("taken.lvl"))));
}

// Only the finished file is ever seen under the level's name; no temporary
// file is left after a save that worked or one that failed, and files left by
// a killed save of the same level are cleaned up.
TEST(LevelFile, NoTemporaryFileIsLeftBehind)
{
    TempFolder folder;
    const std::string prefix = temporaryFilePrefix("level.lvl");
    writeFile(folder.file(prefix + "a1b2c3"), "left by a killed save");
    writeFile(folder.file(prefix + "longer-name"), "not one of ours");
    writeFile(folder.file(temporaryFilePrefix("other.lvl") + "a1b2c3"), "another level's");

    ASSERT_TRUE(writeLevel(folder.file("level.lvl"), gridOfType(6)));
    std::set<std::string> expected = {"level.lvl", prefix + "longer-name",
                                      temporaryFilePrefix("other.lvl") + "a1b2c3"};
    EXPECT_EQ(folderEntries(folder.path), expected);

    EXPECT_FALSE(writeLevel(folder.file("no-folder/level.lvl"), gridOfType(6)));
    makeFolder(folder.file("folder.lvl"));
    EXPECT_FALSE(writeLevel(folder.file("folder.lvl"), gridOfType(6)));
    expected.insert("folder.lvl");
    EXPECT_EQ(folderEntries(folder.path), expected) << "a failed save leaves nothing";
}
