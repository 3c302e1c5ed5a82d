// Files read and compared in blocks: a big file opened by mistake is read
// through by the same rules as a level (value bytes, a byte-order mark, the
// first 224 values) wherever the blocks fall, and a level cut short or grown
// on disk counts as changed.
#include "save/file_contents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "save/level_save.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// A grid of type 42 everywhere, so that every cell a read reaches shows.
LevelGrid untouchedGrid()
{
    LevelGrid grid = gridOfType(0);
    for (auto& column : grid.tiles) {
        for (Tile& tile : column) tile.type = 42;
    }
    return grid;
}

// The types in reading order: row by row, 16 to a row.
std::string typesRead(const LevelGrid& grid, int count)
{
    std::string types;
    for (int cell = 0; cell < count; ++cell) {
        types += std::to_string(cellAt(grid, cell % kGridColumns, cell / kGridColumns).type) + " ";
    }
    return types;
}

void writeAt(const std::string& path, std::uint64_t offset, const std::string& bytes)
{
    std::fstream file(std::filesystem::u8path(path),
                      std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file << bytes;
}

}  // namespace

// Three gigabytes of zero bytes, a byte-order mark before them and one value
// after them: read through to the end, by the usual rules.
TEST(BigFiles, AFileOfGigabytesIsReadThrough)
{
    TempFolder folder;
    const std::string path = folder.file("mistake.bin");
    writeFile(path, "\xEF\xBB\xBF");
    const std::uint64_t size = 3ull << 30;
    std::filesystem::resize_file(std::filesystem::u8path(path), size);
    writeAt(path, size - 2, "7");
    LevelGrid grid = untouchedGrid();
    ASSERT_EQ(readLevel(path, grid), LevelReadResult::read);
    EXPECT_EQ(typesRead(grid, 3), "7 42 42 ");
}

// The reading rules hold wherever a block of the file ends.
TEST(BigFiles, TheReadingRulesHoldAcrossBlocks)
{
    const std::size_t block = 64 * 1024;
    std::string digits;
    std::string firstDigits;  // the types the first 224 of them give
    for (int cell = 0; cell < 230; ++cell) {
        digits += static_cast<char>('0' + cell % 10);
        if (cell < 224) firstDigits += std::to_string(cell % 10) + " ";
    }
    const struct {
        const char* what;
        std::string contents;
        int cells;
        std::string types;
    } cases[] = {
        {"a value on each side of a block's end", std::string(block - 1, ' ') + "12", 3, "1 2 42 "},
        {"a mark cut short, then a block of commas, then values",
         "\xEF\xBB" + std::string(block, ',') + "3", 3, "191 139 3 "},
        {"the whole mark, then values past two blocks",
         "\xEF\xBB\xBF" + std::string(2 * block, '\n') + "45", 3, "4 5 42 "},
        {"a file shorter than the mark", "\xEF", 2, "191 42 "},
        {"a mark alone", "\xEF\xBB\xBF", 1, "42 "},
        {"224 values ending at a block's end, then more", std::string(block - 224, '\0') + digits,
         224, firstDigits},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        writeFile(folder.file("level.lvl"), c.contents);
        LevelGrid grid = untouchedGrid();
        ASSERT_EQ(readLevel(folder.file("level.lvl"), grid), LevelReadResult::read) << c.what;
        EXPECT_EQ(typesRead(grid, c.cells), c.types) << c.what;
    }
}

// A level in the editor's own form, changed on disk while the editor ran by
// being cut short or grown, by a byte or by megabytes, is someone's work:
// kept as NAME~.
TEST(BigFiles, ALevelCutShortOrGrownCountsAsChanged)
{
    const std::string level = levelText(nullptr);
    const struct {
        const char* what;
        std::string changed;
    } cases[] = {
        {"cut to half", level.substr(0, level.size() / 2)},
        {"cut by its last byte", level.substr(0, level.size() - 1)},
        {"grown by a line end", level + "\n"},
        {"grown by a value", level + "5"},
        {"grown by megabytes of zero bytes", level + std::string(3 << 20, '\0')},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("level.lvl");
        writeFile(path, level);
        LevelGrid grid = gridOfType(0);
        LevelSave save;
        ASSERT_EQ(readLevel(path, grid), LevelReadResult::read) << c.what;
        save.expected = {true, levelText(&grid)};
        writeFile(path, c.changed);
        ASSERT_TRUE(writeLevel(path, grid, &save)) << c.what;
        EXPECT_TRUE(readFile(path + "~") == c.changed) << c.what;
        EXPECT_EQ(readFile(path), level) << c.what;
    }
}

namespace {

// A file that gives its first bytes, then fails as a disk's read error
// does (the standard file stream throws, and the stream turns that into its
// bad state).
struct FailingPartWay : std::streambuf {
    std::string start = "0,1,2,3,";
    bool given = false;
    int_type underflow() override
    {
        if (given) throw std::ios_base::failure("read error");
        given = true;
        setg(&start[0], &start[0], &start[0] + start.size());
        return traits_type::to_int_type(start[0]);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override
    {
        given = false;
        setg(nullptr, nullptr, nullptr);
        return position;
    }
};

}  // namespace

// A copy whose source fails part-way is no copy.
TEST(FileCopies, ASourceThatFailsPartWayFailsTheCopy)
{
    FailingPartWay failing;
    std::istream source(&failing);
    std::ostringstream copy;
    EXPECT_FALSE(copyContents(source, copy));
}
