// Where the user's work goes when the level can't be saved where it belongs:
// a new file of the user's own, named after the level with the date and
// time, in the user's state folder or, failing that, the temporary folder.
#pragma once

#include <string>
#include <vector>

#include "level/level_grid.h"

// Writes the grid to a new recovery copy. Returns the copy's path, or an
// empty string if no copy could be written anywhere.
std::string writeRecoveryCopy(const std::string& levelPath, const LevelGrid& grid);

// The folders a recovery copy may go to, best first, having made the first,
// with its parents, if it was missing. One file for each system.
std::vector<std::string> prepareRecoveryFolders();
