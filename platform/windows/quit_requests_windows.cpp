// Ctrl+C, Ctrl+Break and closing the console ask the editor to quit. Windows
// runs the handler on a thread of its own. While the editor runs, it notes
// the request and releases a semaphore; a thread of the event loop's waits
// on it and wakes the loop, which ends as on Escape, even while its timer
// sleeps, and the save runs on the main thread as usual. Once the editor
// only waits for a message box to be answered, the handler ends it.
//
// Log-off and shut-down never reach this handler: Windows tells a console
// handler of them only in a program that loads neither user32 nor gdi32,
// and the editor has windows. It hears them through a window of its own
// instead (session_end_windows.cpp).
#include <windows.h>

#include <climits>

#include "platform/quit_requests.h"

namespace sys {

namespace {

QuitRequestHandler onQuitRequest = nullptr;
HANDLE quitWake;

BOOL WINAPI noteQuitRequest(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        onQuitRequest();
        postQuitWake();
        return TRUE;  // handled: the editor goes on to quit and save
    case CTRL_CLOSE_EVENT:
        onQuitRequest();
        postQuitWake();
        // Windows ends the process as soon as this returns, whatever it
        // returns. Waiting here lets the main thread save and end it first,
        // as a quit does; the system's own time limit (about five seconds)
        // is far longer than a save.
        Sleep(INFINITE);
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool quitRequestsCanWake()
{
    return quitWake != nullptr;
}

void postQuitWake()
{
    if (quitWake != nullptr) ReleaseSemaphore(quitWake, 1, nullptr);
}

void awaitQuitWake()
{
    WaitForSingleObject(quitWake, INFINITE);
}

void listenForQuitRequests(QuitRequestHandler onRequest)
{
    onQuitRequest = onRequest;
    quitWake = CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr);
    SetConsoleCtrlHandler(noteQuitRequest, TRUE);
}

}  // namespace sys
