// The editor's window, frame timer and event queue, and the one event loop
// that turns their events into pending input and frames.
#pragma once

#include "level/level_grid.h"
#include "rules/editor_state.h"

// Brings up the library, the window, the timer, the queue, the add-ons, the
// view's images and the keyboard, in that order. On a failure the user has
// been told what failed and everything made so far is released.
bool startEditor();

// Runs until Escape is released or the window is closed. Every frame applies
// the pending keys to the state and the grid, then draws, unless the picture
// on screen is still the right one.
void runEventLoop(EditorState& state, LevelGrid& grid);

// Destroys what startEditor made, in the reverse order of its making: the
// view's images, then the queue, the timer and the window. A failed start
// ends with it too.
void releaseEditor();
