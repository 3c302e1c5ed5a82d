// Ctrl+C, Ctrl+Break, closing the console, log-off and shut-down ask the
// editor to quit. Windows runs the handler on a thread of its own. While the
// editor runs, it notes the request; the event loop, woken by the next tick
// at the latest, ends as on Escape, and the save runs on the main thread as
// usual. Once the editor only waits for a message box to be answered, the
// handler ends it.
#include <windows.h>

#include "editor/outside_quit.h"

namespace {

BOOL WINAPI noteQuitRequest(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        noteOutsideQuit();
        return TRUE;  // handled: the editor goes on to quit and save
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        noteOutsideQuit();
        // Windows ends the process as soon as this returns. Waiting here
        // lets the main thread save and end it first, as a quit does; the
        // system's own time limit (about five seconds) is far longer.
        Sleep(INFINITE);
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

void listenForOutsideQuit()
{
    SetConsoleCtrlHandler(noteQuitRequest, TRUE);
}
