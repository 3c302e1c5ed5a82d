// Saving a level: every save replaces the file safely, and one that looks
// before it replaces keeps what it didn't expect to find. The order of a
// save, top to bottom, is in level_save.cpp.
#pragma once

#include <istream>
#include <string>

#include "level/level_file.h"
#include "level/level_grid.h"
#include "save/working_copy.h"

// What a save expects to find where it writes: the editor's own form of the
// level it read or wrote there, or no file at all. Anything else (a file in
// another form, or one changed by someone else since) is kept as NAME~
// before the save replaces it.
struct ExpectedFile {
    bool exists = false;
    std::string contents;
};

// A save that looks before it replaces. Without one, whatever is at the
// path is replaced. The paths say where the save kept earlier contents: each
// is set only once that copy is complete on disk, and cleared when a save
// begins. Standard error should say where each went.
struct LevelSave {
    ExpectedFile expected;
    // NAME~, holding what the file held when it wasn't what was expected.
    std::string keptCopyPath;
    // A recovery copy of what NAME~ held before it was replaced by other
    // contents.
    std::string olderKeptCopyPath;
    // A recovery copy of the file's old contents, made because the level was
    // written in place (a failure part-way would have left nothing whole).
    std::string oldContentsCopyPath;
};

// Writes an all-zero level to the path. Returns false if it wasn't stored.
bool writeBlankLevel(const std::string& path, LevelSave* save = nullptr);

// Writes the type of every cell. Returns false if it wasn't stored.
bool writeLevel(const std::string& path, const LevelGrid& grid, LevelSave* save = nullptr);

// The save that ends an editing session: the level is saved as writeLevel
// saves it; once saved, its working copy is removed; if it couldn't be, the
// work goes to a recovery copy, whose path `recoveryCopyPath` receives
// (empty if no copy could be made anywhere). A save that runs out of memory
// fails, its work in the working copy if it has one. True if the level was
// saved.
bool saveLevelOrRecoverTheWork(const std::string& path, const LevelGrid& grid, LevelSave& save,
                               WorkingCopy& workingCopy, std::string& recoveryCopyPath);
