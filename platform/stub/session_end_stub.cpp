// A new system gives: word of the end of the editor's session, the display
// lost or the user logging off or the machine shutting down, in time to
// call `onSessionEnd` before the process is ended (X: the I/O error handler;
// Windows: WM_ENDSESSION to a window of its own; macOS: the application's
// termination request). Until then an ending session ends the editor
// unsaved; the working copy keeps the work.
#include "platform/session_end.h"

namespace sys {

void watchForSessionEnd(SessionEndHandler) {}

void watchForSessionEndAgain() {}

}  // namespace sys
