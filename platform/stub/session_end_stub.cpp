// A new system gives: word of the end of the editor's session, the display
// lost or the user logging off or the machine shutting down, in time to
// call the handler that fits before the process is ended: `onDisplayLost`
// where the display is gone (X: the I/O error handler), `onSessionEnding`
// where it still answers (Windows: WM_ENDSESSION to a window of its own;
// macOS: the application's termination request). Until then an ending
// session ends the editor unsaved; the working copy keeps the work.
#include "platform/session_end.h"

namespace sys {

void watchForSessionEnd(const SessionEndHandlers&) {}

void watchForSessionEndAgain() {}

}  // namespace sys
