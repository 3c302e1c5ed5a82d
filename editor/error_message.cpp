#include "editor/error_message.h"

#include "editor/outside_quit.h"
#include "editor/standard_streams.h"
#include "editor/thread_room.h"

void showErrorMessage(const std::string& text)
{
    sayOnStandardError(text);
    showMessageBox(text);
}

void showMessageBox(const std::string& text)
{
    // A message is only ever shown as the editor ends: nothing is left for
    // it to save, so a quit request need not wait for the answer.
    endAtOnceOnOutsideQuit();
    // The box's own thread, which the library can't do without.
    if (!roomForThread()) return;
    showSystemMessageBox(text);
}
