// When the editor's session ends under it (its display goes away, or the
// system's session ends), the level is saved and the editor ends at once:
// the system tells a handler the editor gives, which never returns. How
// the editor may end depends on whether its display is still there:
// - X (session_end_x11.cpp): the X server ending, the window's client
//   killed, a remote session dropped: the display is lost. Xlib's own
//   handler of the broken connection would end the process through the
//   library's shutdown, which hangs waiting for the event thread stuck in
//   that same handler; nothing of the display can be released.
// - Windows (session_end_windows.cpp): the session ending, at log-off or
//   shut-down, heard by a hidden window of the editor's own, which saves
//   before it answers and the session goes on to end. The display still
//   answers, and the thread that draws still holds its drawing context:
//   the editor releases them as a quit does before the process ends.
#pragma once

namespace sys {

// Saves what there is to save and ends the process; never returns.
using SessionEndHandler = void (*)();

struct SessionEndHandlers {
    // The display is gone: the process must end without touching it.
    SessionEndHandler onDisplayLost = nullptr;
    // The session ends while the display is still there: the window and
    // its drawing context are released before the process ends.
    SessionEndHandler onSessionEnding = nullptr;
};

// Starts watching; called before the window is made.
void watchForSessionEnd(const SessionEndHandlers& handlers);

// Puts the watch back after a toolkit put its own in its place (the message
// box's does, on X, as it starts). Nothing where no toolkit can.
void watchForSessionEndAgain();

}  // namespace sys
