// How one cell's type is spelled in the level file: one character per cell.
#pragma once

// The reader takes every byte from '0' up as one value (byte - 48), so a type
// from 0 to 207 is written as the single byte it was read from. For 0 to 9
// that is the type's decimal digit.
constexpr int kCharacterOffset = '0';
constexpr int kLargestStoredType = 255 - kCharacterOffset;  // 207

inline bool isValueByte(unsigned char byte)
{
    return byte >= kCharacterOffset;
}

inline int typeOfValueByte(unsigned char byte)
{
    return byte - kCharacterOffset;
}

// Only defined for a type from 0 to kLargestStoredType, the only ones that
// reading and editing produce.
inline char characterOfType(int type)
{
    return static_cast<char>(type + kCharacterOffset);
}
