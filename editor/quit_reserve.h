// What the quit needs when the editor has run out of memory or of
// descriptors (a limit reached, a library that leaks): set aside at start,
// given back just before the save, so that the save, and the recovery copy
// if it fails, can still be made. And the check that a message box can
// still be made: the toolkit behind it ends the process when it can't get
// what it needs. Memory is set aside the same way everywhere; descriptors
// are counted on POSIX systems only (quit_reserve_posix.cpp,
// quit_reserve_windows.cpp).
#pragma once

// Sets the reserve aside. Called once, at start.
void setAsideForQuit();

// Gives the reserve back, for the save. Safe to call more than once.
void releaseForQuit();

// True if there is room for a message box: free descriptors and memory
// enough for the toolkit to start.
bool roomForMessageBox();

// From here on, a library that aborts the process (the toolkit does, when an
// allocation fails) ends it with `status` instead: the level is safe by then.
void endWithStatusOnAbort(int status);

// The part each system takes its own way: descriptors set aside and given
// back, and whether enough are free for the toolkit.
void setAsideDescriptors();
void releaseDescriptors();
bool descriptorsFreeForMessageBox();
