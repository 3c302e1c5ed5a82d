// Ctrl+C, Ctrl+Break, closing the console, log-off and shut-down ask the
// editor to quit. The handler, which Windows runs on a thread of its own,
// notes the request; the event loop, woken by the next tick at the latest,
// ends as on Escape, and the save runs on the main thread as usual.
#include <windows.h>

#include <atomic>

#include "editor/outside_quit.h"

namespace {

std::atomic<bool> quitRequested{false};

BOOL WINAPI noteQuitRequest(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        quitRequested.store(true);
        return TRUE;  // handled: the process goes on to quit and save
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // Windows ends the process as soon as this returns. Waiting here
        // lets the main thread save and end it first, as a quit does; the
        // system's own time limit (about five seconds) is far longer.
        quitRequested.store(true);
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

bool outsideQuitRequested()
{
    return quitRequested.load();
}
