// Xlib calls its I/O error handler, on whichever thread found the connection
// broken, and ends the process if the handler returns. The default handler's
// exit runs the library's shutdown, which waits for the event thread that is
// stuck in that same handler: the editor would hang for good. This handler
// saves the level and ends the process itself. Xlib has one such handler
// for all its connections, and the message box's toolkit puts in its own
// when it starts; the message box puts this one back (error_message_posix.cpp).
#include <X11/Xlib.h>

#include "editor/final_save.h"
#include "editor/session_end.h"

namespace {

int saveAfterLostDisplay(Display*)
{
    saveLevelAndExitNow();
}

}  // namespace

void watchForSessionEnd()
{
    XSetIOErrorHandler(saveAfterLostDisplay);
}
