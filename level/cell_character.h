// How one cell's type is spelled in the level file: one character per cell.
#pragma once

#include "level/cell_type.h"

// The reader takes every byte from '0' up as one value (byte - 48), so a type
// from 0 to 207 is written as the single byte it was read from. For 0 to 9
// that is the type's decimal digit.
constexpr int kCharacterOffset = '0';
constexpr int kLargestStoredType = 255 - kCharacterOffset;  // 207

constexpr bool isValueByte(unsigned char byte)
{
    return byte >= kCharacterOffset;
}

constexpr int typeOfValueByte(unsigned char byte)
{
    return byte - kCharacterOffset;
}

// Only defined for a type from 0 to kLargestStoredType, the only ones that
// reading and editing produce.
constexpr char characterOfType(int type)
{
    return static_cast<char>(type + kCharacterOffset);
}

// Every type editing makes is written as its decimal digit, so a level made
// in the editor is plain digits and commas; a blank level is all floor, '0'.
static_assert(cell_type::count <= 10, "an edited type needs more than one digit");
