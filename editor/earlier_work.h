// The unsaved work of an earlier run of the level (its editor killed, the
// power cut), given back at the next start: the user is asked, before the
// window shows, whether to open it.
#pragma once

#include <string>

#include "level/level_grid.h"
#include "save/level_save.h"
#include "save/working_copy.h"

// Looks for the unsaved work of the level from earlier runs and asks whether to
// open the newest. Yes: `grid` holds that work, `takenOver` holds its copy
// for this run's working copy to take over, and, where `backUpLevelOnYes`,
// the save at quit keeps what the level holds now as its backup (NAME~). No:
// the work becomes a recovery copy, which no later start offers. Without a
// box to ask in, standard error says where the work is and it stays as it
// is. Standard error also names the recovery copies the work of other runs
// went to.
void offerEarlierWork(const LevelIdentity& level, bool backUpLevelOnYes, LevelGrid& grid,
                      ExpectedFile& expected, EarlierWork& takenOver);
