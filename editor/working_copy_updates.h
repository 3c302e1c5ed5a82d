// The working copy kept up to date while the user edits, on a thread of its
// own: a frame that changed the grid only hands a copy of it over, once its
// picture is shown, so no key's picture ever waits for the disk. The thread
// writes at the pace of rules/working_copy_pace.h: a change after a quiet
// moment at once, then the newest grid a second apart while changes keep
// coming, each on disk with its name durable within about a second; while
// nothing changes it sleeps and writes nothing.
#pragma once

#include "level/level_grid.h"
#include "save/working_copy.h"

// Names the working copy of the level, whose types `grid` holds as they are
// on disk, or as an earlier run's copy in `takenOver` holds them, which
// becomes this run's working copy: nothing is written until they change.
// Makes no thread: the entry starts the writer once the final save is
// prepared.
void prepareWorkingCopyUpdates(const LevelIdentity& level, const LevelGrid& grid,
                               EarlierWork& takenOver);

// Starts the thread that writes the working copy. False if it could not be
// made: the work is then on disk only once saved. A session that ended
// meanwhile starts none.
bool startWorkingCopyWriter();

// After a frame whose keys changed the cells' types: the writer gets a copy
// of the grid, to write as the working copy's next version at its pace.
void handOverChangedGrid(const LevelGrid& grid);

// Brings the working copy up to date with `grid`, waiting a few seconds at
// most for the writer to have written it, and stops the writer. The copy is
// the caller's from then on (empty, with no path, if the grid never
// changed); null if the writer still hangs in the disk, which it is then
// left to.
WorkingCopy* finishWorkingCopyUpdates(const LevelGrid& grid);
