/*
 * Checks that placing a grid's cells and comparing two grids stay independent: initialiseGeometry
 * sets positions without touching types, and sameTypes looks at types without regard to positions.
 */
#include "level/level_grid.h"

#include <gtest/gtest.h>

#include <utility>

TEST(LevelGrid, GeometryFollowsColumnAndRow)
{
    static LevelGrid grid;  // static like the editor's: every type starts at 0
    initialiseGeometry(grid);
    struct Case {
        int column, row, x, y;
    };
    // Pixel positions are 16 times the cell's indices, so column 3, row 11 lands at 48,176;
    // swapped axes would give 176,48 and fail. The first two cases are opposite corners of the
    // grid.
    for (const Case c :
         {Case{0, 0, 0, 0}, Case{15, 13, 240, 208}, Case{8, 6, 128, 96}, Case{3, 11, 48, 176}}) {
        const Tile& tile = cellAt(grid, c.column, c.row);
        EXPECT_EQ(tile.x, c.x) << c.column << "," << c.row;
        EXPECT_EQ(tile.y, c.y) << c.column << "," << c.row;
    }
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            const Tile& tile = cellAt(grid, column, row);
            EXPECT_EQ(tile.type, 0);
            EXPECT_EQ(tile.width, 16);
            EXPECT_EQ(tile.height, 16);
            EXPECT_EQ(tile.auxIndex, -1);
            EXPECT_FALSE(tile.auxFlag);
        }
    }
}

TEST(LevelGrid, GeometryLeavesTypesAlone)
{
    LevelGrid grid{};
    for (int column = 0; column < kGridColumns; ++column) {
        // With 14 rows, column * 14 + row gives each cell its own value, from 0 up to 15 * 14 + 13
        // = 223, so a type that was reset or moved to another cell shows.
        for (int row = 0; row < kGridRows; ++row)
            cellAt(grid, column, row).type = column * 14 + row;
    }
    initialiseGeometry(grid);
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            EXPECT_EQ(cellAt(grid, column, row).type, column * 14 + row);
        }
    }
}

// Only the types count: a grid with its geometry and one without are the
// same level, and one cell anywhere, the last included, tells two apart.
TEST(LevelGrid, SameTypesComparesEveryCellsTypeAlone)
{
    static LevelGrid placed, bare;
    initialiseGeometry(placed);
    EXPECT_TRUE(sameTypes(placed, bare));
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{15, 13}, std::pair{7, 1}}) {
        // A fresh copy each time keeps the difference to one cell.
        LevelGrid changed = bare;
        cellAt(changed, column, row).type = 3;
        EXPECT_FALSE(sameTypes(placed, changed)) << column << "," << row;
    }
}
