// At log-off and shut-down Windows asks every top-level window whether the
// session may end (WM_QUERYENDSESSION), then tells them it ends
// (WM_ENDSESSION), and ends the process once they have answered. A console
// handler isn't told of these in a program with windows, so a hidden window
// of the editor's own, on a thread of its own, listens: it lets the session
// end, and when it ends, saves the level and has the editor end as a quit
// does, its window and drawing context released, before it answers. The
// main thread still draws when the session ends: a process ended from here
// at once would take the context down with it, and the GL stack's clean-up
// at exit then fails, or under Wine outlasts the moment the Wine server
// gives a process whose Windows side has ended, and the status is lost.
#include <windows.h>

#include "platform/session_end.h"

namespace sys {

namespace {

SessionEndHandler onEndedSession = nullptr;

constexpr const wchar_t* kWatchClass = L"gorvane-editor session watch";

LRESULT CALLBACK watchSession(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYENDSESSION) return TRUE;  // it may: the save comes at the end
    // Windows may end the process once this is answered: it never is.
    if (message == WM_ENDSESSION && wParam) onEndedSession();
    return DefWindowProcW(window, message, wParam, lParam);
}

DWORD WINAPI runSessionWatch(void*)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = watchSession;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWatchClass;
    if (!RegisterClassW(&windowClass)) return 1;
    // Top-level but never shown: a message-only window would not be told.
    if (!CreateWindowExW(0, kWatchClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         windowClass.hInstance, nullptr)) {
        return 1;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

}  // namespace

void watchForSessionEnd(const SessionEndHandlers& handlers)
{
    onEndedSession = handlers.onSessionEnding;
    const HANDLE thread = CreateThread(nullptr, 0, runSessionWatch, nullptr, 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
}

// The watch is a window of the editor's own, which no toolkit replaces.
void watchForSessionEndAgain() {}

}  // namespace sys
