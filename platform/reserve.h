// What the system counts against a process apart from memory, set aside
// for the quit (process/quit_reserve.cpp): on POSIX systems descriptors,
// of which a process may hold only so many (`ulimit -n`), and the save and
// the message box each need a few. And what ends the process when a
// library aborts, once the level is safe.
#pragma once

namespace sys {

// Sets descriptors aside, as many as the system gives of what the quit
// needs. Nothing where the system sets no small limit.
void setAsideDescriptors();

// Gives them back, for the save. Safe to call more than once.
void releaseDescriptors();

// True if enough descriptors are free for the message box's toolkit to
// start; counted by taking them, then given back at once.
bool descriptorsFreeForMessageBox();

// From here on, a library that aborts the process (the toolkit does, when an
// allocation fails) ends it with `status` instead: the level is safe by then.
void endWithStatusOnAbort(int status);

}  // namespace sys
