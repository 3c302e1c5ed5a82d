// The types a cell holds. Editing makes the seven below; a level file written
// by hand may hold larger ones, which are kept as they are and drawn as
// nothing. A type is stored as the number itself (see cell_character.h), so
// these values are part of the file format and never change.
#pragma once

namespace cell_type {
constexpr int floor = 0;
constexpr int brickWall = 1;
constexpr int water = 2;
constexpr int portal = 3;
constexpr int spikeTrap = 4;
constexpr int card = 5;  // a floor with a card on it
constexpr int rareCard = 6;
constexpr int count = 7;  // the types editing cycles through, 0 to count - 1
}  // namespace cell_type

// The next type up, as Right gives it in edit mode: the last edited type,
// and any type above it (only read from a file), wraps to the first.
constexpr int nextEditedType(int type)
{
    return type + 1 < cell_type::count ? type + 1 : cell_type::floor;
}

// The next type down, as Left gives it: the first wraps to the last edited
// type, and a type above that (only read from a file) simply steps down.
constexpr int previousEditedType(int type)
{
    return type > cell_type::floor ? type - 1 : cell_type::count - 1;
}
