// The working copy: the level as it is being edited, kept on disk from the
// first change on, so that an editor ended without a save (killed, the power
// cut, the machine frozen) loses at most the last moment's work. It lives in
// the recovery folders, in the editor's own level form, readable by the user
// only, under a name that says which level it belongs to; every version is
// written whole (a temporary file, synced, renamed over the last one). While
// its editor runs it is marked live, so that a later run knows the copies
// whose editor is gone: their work is offered back at the next start of the
// level.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "platform/live_mark.h"

// Tells later runs that the editor of this copy still runs, by its live
// mark (platform/live_mark.h).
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
    // Held until the copy is removed or handed on as a recovery copy.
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
    std::vector<std::string> recoveryCopies;
};

// The identity of the level at `levelPath`, as the system resolves the
// path now: found once per start, and handed to every step below.
LevelIdentity identifyLevel(const std::string& levelPath);

// Names the working copy of the level; writes nothing.
void prepareWorkingCopy(WorkingCopy& copy, const LevelIdentity& level);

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

// Looks in the recovery folders for the unsaved work of earlier runs of the
// level, whose types `onDisk` holds as they are on disk. The
// versions one run left (killed between a version's write and its name)
// are one piece of work, of which only the newest stays; what an editor was
// still writing when it was killed, and copies left empty by a run that
// saved, go. Of the work of several runs the newest is held for the caller
// to offer, and the others become recovery copies.
EarlierWorkFound findEarlierWork(const LevelIdentity& level, const LevelGrid& onDisk);

// The copy becomes this run's working copy, holding the grid it was read
// with: later versions replace it, and it goes when the level is saved.
void takeOverEarlierWork(WorkingCopy& copy, EarlierWork& work);

// The work becomes a recovery copy in its folder, named after the level with
// the date and time it was last written. Returns its path: the working
// copy's own if no such name could be had.
std::string keepAsRecoveryCopy(EarlierWork& work, const LevelIdentity& level);

// Lets go of the work, as it is on disk: a later start offers it again.
void letGoOfEarlierWork(EarlierWork& work);
