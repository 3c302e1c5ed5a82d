// The level file's form: 14 lines of 16 comma-separated cell values, read
// into the grid and made from it, through the one shared file stream. How a
// level is saved is the save's (save/level_save.h).
#pragma once

#include <fstream>
#include <string>

#include "level/level_grid.h"
#include "platform/files.h"

constexpr const char* kDefaultLevelPath = "levels/newLevel.lvl";

// How each line of a level ends on this system, as its text files do: LF,
// or CR LF on Windows.
inline const char* const& kLevelLineEnd = sys::kTextLineEnd;

// Serves every level-file access in turn; never open on two files at once.
// After a failed operation it is left in a failed state.
extern std::fstream levelStream;

enum class LevelReadResult {
    read,        // the file was read; cells it did not reach keep their types
    missing,     // no file at the path: the grid is left as it was
    unreadable,  // something is there but it can't be read (a folder, no permission)
};

// Sets the type of every cell from the file; touches no other field.
LevelReadResult readLevel(const std::string& path, LevelGrid& grid);

// Sets the type of every cell from a level's text, as readLevel does from
// a file's bytes.
void readLevelText(const std::string& text, LevelGrid& grid);

// The bytes of the grid in the editor's own form, as a save writes them; a
// null grid means the blank level.
std::string levelText(const LevelGrid* grid);

// Writes the grid's 14 lines of 16 values to `out`, each line ended by
// `lineEnd` and flushed; a null grid means the blank level.
void writeLevelCells(std::ostream& out, const LevelGrid* grid, const char* lineEnd);
