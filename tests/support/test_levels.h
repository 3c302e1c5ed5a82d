// Levels the tests build: grids of cells, and level text in the editor's
// form (14 lines of 16 one-character values separated by commas), every one
// made by the one builder here.
#pragma once

#include <functional>
#include <string>

#include "level/level_grid.h"

// A grid with every cell of one type.
inline LevelGrid gridOfType(int type)
{
    LevelGrid grid{};
    initialiseGeometry(grid);
    for (auto& column : grid.tiles) {
        for (Tile& tile : column) tile.type = type;
    }
    return grid;
}

// Level text with the value character `valueAt(column, row)` in each cell,
// each line ended by `lineEnd`.
inline std::string levelTextOf(const std::function<char(int column, int row)>& valueAt,
                               const std::string& lineEnd = "\n")
{
    std::string text;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            text += valueAt(column, row);
            text += column < kGridColumns - 1 ? "," : lineEnd;
        }
    }
    return text;
}

// The text the editor writes for gridOfType(type), for a type from 0 to 9.
inline std::string levelOfType(int type, const std::string& lineEnd = "\n")
{
    return levelTextOf([&](int, int) { return static_cast<char>('0' + type); }, lineEnd);
}

// The same text with every line feed made CR LF, as Windows ends lines.
inline std::string withCrLf(const std::string& text)
{
    std::string converted;
    for (const char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return converted;
}
