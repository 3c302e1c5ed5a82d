// The working copy: the level as it is being edited, kept on disk from the
// first change on, so that an editor ended without a save (killed, the power
// cut, the machine frozen) loses at most the last moment's work. It lives in
// the recovery folders, in the editor's own level form, readable by the user
// only, under a name that says which level it belongs to; every version is
// written whole (a temporary file, synced, renamed over the last one). While
// its editor runs it is held, so that a later run knows the copies whose
// editor is gone, tells of them, and never touches them.
#pragma once

#include <string>
#include <vector>

#include "level/level_grid.h"
#include "save/file_replace.h"

struct WorkingCopy {
    std::string levelPath;
    std::string namePrefix;  // what the names of this level's working copies begin with
    std::string path;        // this run's working copy; empty until its first version is written
    bool current = false;    // whether it holds the grid last written
    // Tells later runs that the editor of this copy still runs; held until
    // the copy is removed or handed on as a recovery copy.
    SystemHandle liveMark = kNoHandle;
};

// Names the working copy of the level at `levelPath`; writes nothing.
void prepareWorkingCopy(WorkingCopy& copy, const std::string& levelPath);

// Writes the grid as the working copy's next version: over the last one, or
// as a new file in the first recovery folder that takes it (then removing
// the last one, which its folder no longer took). False if no version could
// be written anywhere; a last version, if there is one, stays.
bool updateWorkingCopy(WorkingCopy& copy, const LevelGrid& grid);

// For after the level was saved: the working copy is removed.
void removeWorkingCopy(WorkingCopy& copy);

// For after a failed save: the working copy becomes a recovery copy, named
// as one (after the level, with the date and time) in its own folder.
// Returns the path the work is now in: the working copy's own if no such
// name could be had.
std::string turnIntoRecoveryCopy(WorkingCopy& copy);

// The working copies of the level at `levelPath` in the recovery folders
// whose editor is gone and whose work `level` (the level as it is on disk)
// doesn't hold: the unsaved work of earlier runs, by full path. A whole
// version whose editor was killed before it got its name is named as a
// working copy first.
std::vector<std::string> earlierWorkingCopies(const std::string& levelPath, const LevelGrid& level);
