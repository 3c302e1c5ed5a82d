// The working copy and the earlier work a start finds, as records: what
// the working copy's flow (working_copy.h) and each system's steps
// (working_copy_system.h) share.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "save/file_replacement.h"

// What tells other runs that a working copy's editor still runs, let go of
// by the system however the editor ends: a lock on the file, and a name the
// system holds for the process, apart from any file system (whose locks
// may not hold, as through some FUSE file systems), where the system has
// one. Each part kNoHandle where it isn't held.
struct LiveMark {
    SystemHandle file = kNoHandle;
    SystemHandle name = kNoHandle;
};

inline bool isHeld(const LiveMark& mark)
{
    return mark.file != kNoHandle || mark.name != kNoHandle;
}

// What names a level's working copies, found once per start from the path
// it was given, so that every step of the run names them alike (and the
// system is asked to resolve the path once): the name of the file the path
// leads to, and the start of every working copy's name, which holds the tag
// of the level's identity.
struct LevelIdentity {
    std::string levelPath;   // as given
    std::string levelName;   // the name of the file the level's path leads to
    std::string namePrefix;  // what the names of this level's working copies begin with
};

struct WorkingCopy {
    std::string levelPath;
    std::string levelName;   // the name of the file the level's path leads to
    std::string namePrefix;  // what the names of this level's working copies begin with
    std::string path;        // this run's working copy; empty until its first version is written
    bool current = false;    // whether it holds the grid last written
    // Tells later runs that the editor of this copy still runs; held until
    // the copy is removed or handed on as a recovery copy.
    LiveMark liveMark;
};

// The unsaved work of an earlier run of a level: a working copy whose editor
// is gone and whose work the level on disk doesn't hold. Held by this run
// (its live mark taken) until it is taken over, kept or let go of, so that
// no other run offers it meanwhile.
struct EarlierWork {
    std::string path;                               // empty if there is none
    LevelGrid grid;                                 // what it holds
    std::chrono::system_clock::time_point changed;  // when it was last written
    LiveMark mark;
};

struct EarlierWorkFound {
    EarlierWork newest;  // the work to offer: the newest of any run
    // The work of other runs, each now a recovery copy (dated by when it
    // was last written), by full path.
    std::vector<std::string> keptCopies;
};
