// The save that ends an editing session. It is made once, by whichever comes
// first: the editor quitting, or the editor losing its display, which is
// noticed on another thread. If the level can't be saved where it belongs,
// the work goes to a recovery copy.
#pragma once

#include <string>

#include "editor/session.h"
#include "save/level_save.h"

// Where the session's grid is saved, and what the save should find in the
// file there; set once the editor has started and the working copy is
// prepared (working_copy_updates.h). Before that there is no work to save.
void prepareFinalSave(const std::string& path, const ExpectedFile& expected);

// Says on standard error where a save put the level's former contents, if
// it did: its backup (NAME~), and the recovery copies made where a backup
// could not be written or replaced one.
void tellOfBackupAndRecoveryCopies(const std::string& levelPath, const LevelSave& save);

// Saves the session's grid to the level, once: a later call, from any
// thread, waits for the first one and returns its outcome. What went
// wrong, and any backup or recovery copy of the level's former contents,
// are also written to standard error, the one place left to say it when
// the display is gone. The working copy is brought up to date first, and
// removed once the level is saved; if the save fails, it becomes the
// recovery copy. A save that runs out of memory fails, its work in the
// working copy, or in a recovery copy.
const FinalSave& saveLevelOnce();

// For when the editor can't go on: saves, then ends the process at once,
// without the library's shutdown (which would wait for a display that is
// gone), with the status of the save; before the editor has started, ends
// it with kStatusNotStarted and saves nothing.
[[noreturn]] void saveLevelAndExitNow();

// For when the session ends while the display is still there (log-off,
// shut-down): saves, then has the editor end as a quit does, its window
// released, and waits for it, ending the process itself if that takes too
// long. No message box is shown, whatever the save came to: the status and
// standard error say it. Before the editor has started, ends it at once
// with kStatusNotStarted and saves nothing.
[[noreturn]] void saveLevelAndQuit();
