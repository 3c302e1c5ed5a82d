// Where the user's work goes when the level can't be saved where it belongs,
// and where what a save replaces goes when nothing beside the file can hold
// it: a new file of the user's own, named after the level with the date
// and time, in the first recovery folder that takes it.
#pragma once

#include <ctime>
#include <istream>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "platform/files.h"
#include "platform/recovery_folders.h"

// How many dated names (the name, then -2, -3, ...) a folder is tried with
// before names with a random part are made up, which no one can plant ahead.
constexpr int kDatedRecoveryNames = 10;
// After the dated names, enough random ones that only a fault, never a name
// someone planted, makes a folder refuse the copy.
constexpr int kRecoveryNameTries = kDatedRecoveryNames + 100;

// The clock as the user reads it, for the names of copies.
std::tm localTimeNow();

// The name a recovery copy of the level named `levelName`, made at `time`,
// is tried with the attempt-th time in a folder (from 1): the dated names,
// then names with a random part.
std::string recoveryCopyCandidate(const std::string& levelName, const std::tm& time, int attempt);

// Writes the grid to a file that must not exist yet and that only the user
// may read, as safely as a save: for recovery copies.
FileResult writeLevelAsNewFile(const std::string& path, const LevelGrid& grid);

// The same for a byte copy of `contents`, from its start: for recovery
// copies of what a backup or a level held before a save.
FileResult writeCopyAsNewFile(const std::string& path, std::istream& contents);

// Writes the grid to a new recovery copy. Returns the copy's path, or an
// empty string if no copy could be written anywhere.
std::string writeRecoveryCopy(const std::string& levelPath, const LevelGrid& grid);

// Writes a byte copy of `contents`, from its start, to a new recovery copy
// named after the level, synced to disk. Returns the copy's path, or an
// empty string if no copy could be written anywhere.
std::string writeRecoveryCopyOf(const std::string& levelPath, std::istream& contents);

// The folders a recovery copy may go to, best first, as they are now,
// leaving out those that exist but are not the user's own: nothing is made.
std::vector<std::string> recoveryFolders();

// The recovery folders, having made the first if it was missing (and left
// it out if what is there then is not the user's own).
std::vector<std::string> prepareRecoveryFolders();

struct RefusedFolder {
    std::string folder;
    FolderRefusal why = FolderRefusal::none;
};

// The recovery folders left out since the last call, each folder once a
// run: for standard error to say why.
std::vector<RefusedFolder> newlyRefusedRecoveryFolders();
