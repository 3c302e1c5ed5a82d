// When the editor's session ends under it (its display goes away, or the
// system's session ends), the level is saved and the editor ends at once:
// the system tells a handler the editor gives, which never returns.
// - X (session_end_x11.cpp): the X server ending, the window's client
//   killed, a remote session dropped. Xlib's own handler of the broken
//   connection would end the process through the library's shutdown, which
//   hangs waiting for the event thread stuck in that same handler.
// - Windows (session_end_windows.cpp): the session ending, at log-off or
//   shut-down, heard by a hidden window of the editor's own, which saves
//   before it answers and the session goes on to end.
#pragma once

namespace sys {

// Saves what there is to save and ends the process; never returns.
using SessionEndHandler = void (*)();

// Starts watching; called before the window is made.
void watchForSessionEnd(SessionEndHandler onSessionEnd);

// Puts the watch back after a toolkit put its own in its place (the message
// box's does, on X, as it starts). Nothing where no toolkit can.
void watchForSessionEndAgain();

}  // namespace sys
