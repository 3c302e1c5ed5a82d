// When the working copy's writer writes: the pace that keeps the work on
// disk within about a second while costing the disk little. A change after
// a quiet moment is written at once; while changes keep coming, only the
// newest grid is written, one version a second at most. A version's name
// is made durable by the next version's sync of the folder, taken before
// its rename, so the newest name alone is left to sync on its own: once the
// changes have stopped for a second, or at the quit. Nothing is written,
// and the writer never wakes, while nothing changes. Free of the system:
// times are seconds on a steady clock, passed in.
#pragma once

// One version a second at most while changes keep coming.
constexpr double kVersionInterval = 1.0;
// The newest version's name is synced once the changes have stopped this
// long: a power cut a second after the last change loses nothing.
constexpr double kNameSyncQuiet = 1.0;

struct WritingPace {
    bool versionWaiting = false;  // a grid was noted that no version holds yet
    bool anyVersionStarted = false;
    double lastVersionStarted = 0;
    double lastChangeNoted = 0;
    // The newest version was renamed into place, but its folder was not
    // synced since: its name may not survive a power cut yet.
    bool nameUnsynced = false;
    bool stopping = false;  // the quit waits: everything is written now
};

enum class WriterStep {
    waitForChange,  // nothing to do until a change is noted, however long
    waitUntil,      // nothing to do before `at`, unless a change is noted
    writeVersion,   // write the newest grid now
    syncName,       // sync the newest version's folder now
    stop,           // stopping, and everything is on disk
};

struct WriterPlan {
    WriterStep step;
    double at = 0;  // for waitUntil
};

// What the writer does next, at `now`.
WriterPlan planWriting(const WritingPace& pace, double now);

// The pace after a change was noted at `now`.
void changeNoted(WritingPace& pace, double now);

// The pace once the writer has taken the newest grid, at `now`, to write.
void versionStarted(WritingPace& pace, double now);

// The pace once that version is in place (or failed): `nameSynced` if its
// folder was synced after the rename, as a new file's is.
void versionFinished(WritingPace& pace, bool written, bool nameSynced);

// The pace once the newest name was synced.
void nameSynced(WritingPace& pace);
