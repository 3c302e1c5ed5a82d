// Room for the threads the graphics library makes. The library ends the
// process when it can't make a thread (as under a limit of the user's
// processes, `ulimit -u`), and other threads (the drawing driver's) take
// whatever room is left as the window opens. So, at start, room for each of
// the library's threads is held by a thread of the editor's own that only
// waits, and let go of just before the library makes its own there; and
// room for the drawing driver's threads is held until the window opens.
#pragma once

// The library's threads: its display connection's (made as it starts), its
// timer's (as the timer first starts), the one that turns quit requests
// into events, and the message box's.
constexpr int kLibraryThreads = 4;

// Holds room for `count` threads. False if not all could be made: none is
// held then.
bool holdThreadRoom(int count);

// What a software drawing driver takes as the window opens, on a machine
// with `processors` processors: a thread for each, and a few of its own.
// It waits for every one it asked for, so too few would hang it.
int driverThreads(unsigned processors);

// Ends `count` of the held threads (as many as there are, if fewer), and
// returns once the system no longer counts them, so that the threads made
// next fit where they were.
void letGoOfThreadRoom(int count = 1);

// Ends every held thread, as letGoOfThreadRoom does.
void letGoOfAllThreadRoom();

// True if a thread could be made now: one held is let go of, or else one is
// made and ended, to see.
bool roomForThread();
