// Quit requests from outside the window: the terminal closed or interrupted,
// the session ending, a `kill`. Each is taken as the user quitting, so the
// level is saved as usual. One file for each system.
#pragma once

// Starts listening; called first thing, so that a request that comes during
// start-up is honoured as soon as the event loop runs.
void listenForOutsideQuit();

// True once a quit has been requested from outside.
bool outsideQuitRequested();
