// Saving a level: every save replaces the file safely, and one that looks
// before it replaces keeps what it didn't expect to find. The order of a
// save, top to bottom, is in level_save.cpp.
#pragma once

#include <istream>
#include <string>

#include "level/level_file.h"
#include "level/level_grid.h"
#include "save/kept_copies.h"
#include "save/working_copy.h"

// A save that looks before it replaces: what it expects to find, and where
// it kept what it didn't expect (each path cleared when a save begins).
// Without one, whatever is at the path is replaced.
struct LevelSave {
    ExpectedFile expected;
    KeptCopies kept;
};

// Writes an all-zero level to the path. Returns false if it wasn't stored.
bool writeBlankLevel(const std::string& path, LevelSave* save = nullptr);

// Writes the type of every cell. Returns false if it wasn't stored.
bool writeLevel(const std::string& path, const LevelGrid& grid, LevelSave* save = nullptr);

// How the save that ends an editing session went, and where the work is.
enum class SessionSaveResult {
    saved,           // the level holds the work
    alreadyHeld,     // the level couldn't be written, but its file already holds exactly the
                     // work, as it did when the save expected it (nothing changed, on a
                     // read-only disk): nothing is lost
    recovered,       // the level couldn't be saved; the work is whole in a recovery copy
    earlierVersion,  // nor could a copy of the last changes be written anywhere: the working
                     // copy holds the work as it was before them
    notSaved,        // nothing holds the work
};

// The save that ends an editing session: the level is saved as writeLevel
// saves it; once saved, its working copy is removed. If it couldn't be,
// but the file already holds the grid, the working copy is removed all the
// same; otherwise the work goes to a recovery copy, whose path `workPath`
// receives, or, where none could be written, stays in the working copy,
// whose path it receives (empty if the work is nowhere). A save that runs
// out of memory fails, its work in the working copy if it has one.
SessionSaveResult saveLevelOrRecoverTheWork(const std::string& path, const LevelGrid& grid,
                                            LevelSave& save, WorkingCopy& workingCopy,
                                            std::string& workPath);
