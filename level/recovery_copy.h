// Where the user's work goes when the level can't be saved where it belongs,
// and where a file's earlier contents go when nothing beside it can hold
// them: a new file of the user's own, named after the level with the date
// and time, in the first recovery folder that takes it.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "level/level_grid.h"

// How many dated names (the name, then -2, -3, ...) a folder is tried with
// before names with a random part are made up, which no one can plant ahead.
constexpr int kDatedRecoveryNames = 10;

// Writes the grid to a new recovery copy. Returns the copy's path, or an
// empty string if no copy could be written anywhere.
std::string writeRecoveryCopy(const std::string& levelPath, const LevelGrid& grid);

// Writes a byte copy of `contents`, from its start, to a new recovery copy
// named after the level, synced to disk. Returns the copy's path, or an
// empty string if no copy could be written anywhere.
std::string keepAsRecoveryCopy(const std::string& levelPath, std::istream& contents);

// The folders a recovery copy may go to, best first, having made the first,
// with its parents, if it was missing. One file for each system.
std::vector<std::string> prepareRecoveryFolders();
