// Xlib calls its I/O error handler, on whichever thread found the connection
// broken, and ends the process if the handler returns. The default handler's
// exit runs the library's shutdown, which waits for the event thread that is
// stuck in that same handler: the editor would hang for good. This handler
// saves the level and ends the process itself. Xlib has one such handler
// for all its connections, and the message box's toolkit puts in its own
// when it starts; the message box puts this one back (message_box_posix.cpp).
#include <X11/Xlib.h>

#include "platform/session_end.h"

namespace sys {

namespace {

SessionEndHandler onLostDisplay = nullptr;

int saveAfterLostDisplay(Display*)
{
    onLostDisplay();
    return 0;  // never reached: the handler ends the process
}

}  // namespace

void watchForSessionEnd(const SessionEndHandlers& handlers)
{
    onLostDisplay = handlers.onDisplayLost;
    XSetIOErrorHandler(saveAfterLostDisplay);
}

void watchForSessionEndAgain()
{
    if (onLostDisplay != nullptr) XSetIOErrorHandler(saveAfterLostDisplay);
}

}  // namespace sys
