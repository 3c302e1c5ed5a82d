// Xlib calls its I/O error handler, on whichever thread found the connection
// broken, and ends the process if the handler returns. The default handler's
// exit runs the library's shutdown, which waits for the event thread that is
// stuck in that same handler: the editor would hang for good. This handler
// saves the level and ends the process itself.
#include <X11/Xlib.h>

#include "editor/display_loss.h"
#include "editor/final_save.h"

namespace {

int saveAfterLostDisplay(Display*)
{
    saveLevelAndExitNow();
}

}  // namespace

void watchForLostDisplay()
{
    XSetIOErrorHandler(saveAfterLostDisplay);
}
