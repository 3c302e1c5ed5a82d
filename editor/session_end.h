// When the editor's session ends under it (its display goes away, or the
// system's session ends), the level is saved and the editor ends at once, with the status of the
// save (before the editor has started, with kStatusNotStarted and nothing saved), as
// saveLevelAndExitNow does. One file for each system:
// - X (session_end_x11.cpp): the X server ending, the window's client
//   killed, a remote session dropped. Xlib's own handler of the broken
//   connection would end the process through the library's shutdown, which
//   hangs waiting for the event thread stuck in that same handler.
// - Windows (session_end_windows.cpp): the session ending, at log-off or
//   shut-down, heard by a hidden window of the editor's own, which saves
//   before it answers and the session goes on to end.
#pragma once

// Starts watching; called before the window is made.
void watchForSessionEnd();
