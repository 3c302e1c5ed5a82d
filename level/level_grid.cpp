/*
 * Lays the cells out in pixels and compares two grids by type alone, so differing geometry or aux
 * fields don't count.
 */
#include "level/level_grid.h"

void initialiseGeometry(LevelGrid& grid)
{
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            Tile& tile = cellAt(grid, column, row);
            // Column 15, row 13 gets x 240 and y 208, so its far corner meets the playfield's at
            // 256, 224.
            tile.x = kCellSize * column;
            tile.y = kCellSize * row;
            tile.width = kCellSize;
            tile.height = kCellSize;
            tile.auxIndex = -1;
            tile.auxFlag = false;
        }
    }
}

bool sameTypes(const LevelGrid& one, const LevelGrid& other)
{
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            if (cellAt(one, column, row).type != cellAt(other, column, row).type) return false;
        }
    }
    return true;
}
