// What the quit needs when the editor has run out of memory or of
// descriptors (a limit reached, a library that leaks): set aside at start,
// given back just before the save, so that the save, and the recovery copy
// if it fails, can still be made. And the check that a message box can
// still be made: the toolkit behind it ends the process when it can't get
// what it needs. Memory is set aside the same way everywhere; what else the
// system counts is its own (platform/reserve.h).
#pragma once

// Sets the reserve aside. Called once, at start.
void setAsideForQuit();

// Gives the reserve back, for the save. Safe to call more than once.
void releaseForQuit();

// True if there is room for a message box: free descriptors and memory
// enough for the toolkit to start.
bool roomForMessageBox();
