// Levels the tests build: a grid with every cell of one type, and the text
// the editor writes for it.
#pragma once

#include <string>

#include "level/level_grid.h"

inline LevelGrid gridOfType(int type)
{
    LevelGrid grid{};
    initialiseGeometry(grid);
    for (auto& column : grid.tiles) {
        for (Tile& tile : column) tile.type = type;
    }
    return grid;
}

// Only for a type from 0 to 9, written as its digit.
inline std::string levelOfType(int type)
{
    std::string line;
    for (int column = 0; column < kGridColumns; ++column) {
        line += static_cast<char>('0' + type);
        line += column < kGridColumns - 1 ? ',' : '\n';
    }
    std::string level;
    for (int row = 0; row < kGridRows; ++row) level += line;
    return level;
}
