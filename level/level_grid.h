// The level grid: a fixed field of 16 x 14 cells, each with its type and its
// pixel geometry on the 256 x 224 playfield.
#pragma once

#include <cstdint>

constexpr int kGridColumns = 16;
constexpr int kGridRows = 14;
constexpr int kCellSize = 16;
constexpr int kPlayfieldWidth = kGridColumns * kCellSize;  // 256
constexpr int kPlayfieldHeight = kGridRows * kCellSize;    // 224

// The cursor and the view only use rows 2 to 13; rows 0 and 1 are stored and
// written back but never shown or edited.
constexpr int kFirstEditableRow = 2;
constexpr int kLastEditableRow = kGridRows - 1;

// The shape is the same in every level and is not stored: a level file holds
// exactly these 224 cells, the game's pictures are 16 pixels a cell, and the
// playfield they make is 256 x 224.
static_assert(kGridColumns == 16 && kGridRows == 14, "a level is 16 x 14 cells");
static_assert(kCellSize == 16 && kPlayfieldWidth == 256 && kPlayfieldHeight == 224,
              "the playfield is 256 x 224 pixels");
static_assert(kFirstEditableRow == 2 && kLastEditableRow == 13, "rows 2 to 13 are edited");

// One cell. The field order is part of the design; auxIndex and auxFlag are
// only ever initialised.
struct Tile {
    std::int32_t type;
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    std::int32_t auxIndex;
    bool auxFlag;
};

// Indexed [column][row]: all 14 cells of column 0 come first.
struct LevelGrid {
    Tile tiles[kGridColumns][kGridRows];
};

// Gives every cell its position and size; leaves every type as it is.
void initialiseGeometry(LevelGrid& grid);

inline Tile& cellAt(LevelGrid& grid, int column, int row)
{
    return grid.tiles[column][row];
}

inline const Tile& cellAt(const LevelGrid& grid, int column, int row)
{
    return grid.tiles[column][row];
}

// True if every cell of the two grids has the same type.
bool sameTypes(const LevelGrid& one, const LevelGrid& other);
