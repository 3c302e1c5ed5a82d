// The state of an editing session that more than one thread touches, all in
// one place. Each member says which threads read and write it, and under
// which lock. The threads:
// - the main thread: the entry (main.cpp), then the event loop;
// - the working copy's writer (working_copy_updates.cpp), started by the
//   entry once the final save is prepared, stopped by the final save;
// - whichever thread notices that the session is ending while the editor
//   runs (the display gone, the desktop session ending: platform/session_end.h),
//   which makes the final save itself, then ends the process: at once where
//   the display is gone, else through the main thread, which lets go of the
//   window first as after a quit.
// The process's own watchers (the ending deadline, quit requests from
// outside, the session's end) keep their small state beside their code;
// docs/developing.md maps every thread and what it shares.
//
// Two locks, always taken in this order: `Session::lock`, then
// `WorkingCopyHandOff::lock`. The final save holds the first while it stops
// the writer under the second; nothing takes the first while holding the
// second.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "level/level_grid.h"
#include "rules/working_copy_pace.h"
#include "save/level_save.h"
#include "save/working_copy.h"

constexpr int kStatusSaved = 0;
constexpr int kStatusNotSaved = 1;
constexpr int kStatusNotStarted = -1;  // the editor could not start: nothing saved

// What the final save came to (final_save.h).
struct FinalSave {
    int status = kStatusSaved;
    std::string failureMessage;  // what the user must be told, empty when the level was saved
};

// Between the event loop, which hands the writer each changed grid, the
// writer, and the final save, which stops it. Everything here is under
// `lock`, except where a member says otherwise.
struct WorkingCopyHandOff {
    std::mutex lock;
    // The writer waits on it for a grid; the event loop and the final save
    // notify it.
    std::condition_variable gridHandedOver;
    // The final save waits on it for the writer to stop; the writer notifies.
    std::condition_variable writerStopped;
    // Made by the main thread (startWorkingCopyWriter); joined or let go of
    // by the final save, on whichever thread makes it. Not under `lock`:
    // only the thread that made it, or the final save once it has stopped,
    // touches it.
    std::thread writer;
    bool writerRuns = false;  // main thread writes at the start; the final save at the end
    bool finished = false;    // the final save has taken the copy: no writer starts after it
    bool stopped = false;     // set by the writer as it returns; the final save waits for it
    // The grid handed over last: written by the event loop and the final
    // save, read (and copied, to write outside the lock) by the writer.
    LevelGrid handedOverGrid;
    // When the writer writes and syncs the name (`stopping` is the final
    // save's request): the event loop, the writer and the final save.
    WritingPace pace;
    // A version whose writing failed is tried again with the next change,
    // or at the quit: the writer writes it, the final save reads it.
    bool lastWriteFailed = false;
    // The writer's alone while it runs, outside the lock (no other thread
    // touches it then); the main thread's before the writer starts; the
    // final save's once the writer has stopped.
    WorkingCopy copy;
};

struct Session {
    // The session's lock: the event loop holds it while keys change `grid`,
    // so that the final save, made from any thread, never sees a change
    // half-made; the final save holds it from start to end.
    std::mutex lock;
    // The level's grid. Written by the main thread alone: before the final
    // save is prepared, with no other thread reading it; then by the event
    // loop's frames under `lock`. Read by the event loop without the lock
    // (it alone writes it) and by the final save under `lock`.
    LevelGrid grid;
    // Set once by the main thread under `lock` (prepareFinalSave); read by
    // the final save under `lock`. Before `prepared` the session has no
    // work to save, and an ending session ends without a save.
    bool prepared = false;
    std::string levelPath;
    // The final save's own: read and written under `lock` by whichever
    // thread makes it, the main thread setting its expected file when it
    // prepares it.
    LevelSave levelSave;
    bool saveMade = false;
    FinalSave outcome;
    WorkingCopyHandOff handOff;
};

// The session. It has static storage duration and is never destroyed: a
// writer that hangs in the disk is let go of, and may still use its part
// while the process exits.
Session& session();
