// The level file: 14 lines of 16 comma-separated cell values, read into and
// written from the level grid through the one shared file stream.
#pragma once

#include <fstream>
#include <string>

#include "level/level_grid.h"

constexpr const char* kDefaultLevelPath = "levels/newLevel.lvl";

// Serves every level-file access in turn; never open on two files at once.
// After a failed operation it is left in a failed state.
extern std::fstream levelStream;

enum class LevelReadResult {
    read,        // the file was read; cells it did not reach keep their types
    missing,     // no file at the path: the grid is left as it was
    unreadable,  // something is there but it can't be read (a folder, no permission)
};

// Writes an all-zero level to the path. Returns false if it wasn't stored.
bool writeBlankLevel(const std::string& path);

// Sets the type of every cell from the file; touches no other field.
LevelReadResult readLevel(const std::string& path, LevelGrid& grid);

// Writes the type of every cell. Returns false if it wasn't stored.
bool writeLevel(const std::string& path, const LevelGrid& grid);
