// Keeps a Windows session under Wine going while the end-to-end tests start
// and end editors one after another:
//   session_keeper
// holds the session's desktop with a hidden window until its standard input
// ends. Without a program left in it, Wine closes the desktop a moment after
// the last editor ends, and an editor started just then fails to start
// (status 0xC0000142, "DLL initialization failed"); a user's session always
// has its desktop. Exit status 0, or 1 if no window could be made.
#include <windows.h>

int main()
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) return 1;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char byte = 0;
    DWORD read = 0;
    while (ReadFile(input, &byte, 1, &read, nullptr) && read == 1) {
    }
    DestroyWindow(window);
    return 0;
}
