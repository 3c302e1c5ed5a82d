// On Windows the editor's display goes away with the session: at log-off
// and shut-down every top-level window is told, and the process ends once
// they have answered. (A console handler isn't told of these in a program
// with windows.) A hidden window of its own, on a thread of its own, hears
// it: the level is saved and the editor ends before the session does.
#include <windows.h>

#include "editor/display_loss.h"
#include "editor/final_save.h"

namespace {

constexpr const wchar_t* kWatchClass = L"gorvane-editor session watch";

LRESULT CALLBACK watchSession(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYENDSESSION) return TRUE;  // the session may end: the work is saved
    if (message == WM_ENDSESSION && wParam) saveLevelAndExitNow();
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

void watchForLostDisplay()
{
    const HANDLE thread = CreateThread(nullptr, 0, runSessionWatch, nullptr, 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
}
