// Quit requests from outside the window: the terminal closed or interrupted,
// the session ending, a `kill`. Each is taken as the user quitting, so the
// level is saved as usual. One file for each system.
#pragma once

// Starts listening; called first thing, so that a request that comes during
// start-up is honoured as soon as the event loop runs. Each system's own.
void listenForOutsideQuit();

// What each system's handler does with a request: notes it, or ends the
// editor at once once it only waits for a message box. Safe in a signal
// handler.
void noteOutsideQuit();

// True once a quit has been requested from outside.
bool outsideQuitRequested();

// The status the editor would end with if it had to end now: that of a
// failed start until the level is saved, then that of the save.
void setEndingStatus(int status);

// From here on a quit request ends the editor at once, with the ending
// status. For while a message box waits for an answer: the work is saved,
// or there is none, and a shut-down must not wait for the answer; and while
// a level is read, which can take long on a huge file opened by mistake. A
// request that came before this ends it at once, too.
void endAtOnceOnOutsideQuit();

// Undoes endAtOnceOnOutsideQuit: a quit request is only noted again, for the
// event loop to quit and save on.
void stopEndingAtOnceOnOutsideQuit();
