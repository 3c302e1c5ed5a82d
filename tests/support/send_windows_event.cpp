// Sends every editor running in the same Windows session (under Wine in the
// tests) the event by which Windows asks programs to end at log-off:
//   send_windows_event session   WM_QUERYENDSESSION to each, then
//                                WM_ENDSESSION to all at once, as Windows
//                                sends them to each top-level window
// An editor is found by the hidden window that watches for the session's
// end. Exit status: 0 once sent, 2 without an editor, 3 if one refused.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kAnswerTimeMs = 10000;

// The editors' watch windows.
std::vector<HWND> editorWindows()
{
    std::vector<HWND> found;
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"gorvane-editor session watch", nullptr)) !=
           nullptr) {
        found.push_back(window);
    }
    return found;
}

bool mayEnd(HWND window)
{
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                               kAnswerTimeMs, &answer) &&
           answer != FALSE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "session") != 0) {
        std::fprintf(stderr, "usage: send_windows_event session\n");
        return 1;
    }
    const std::vector<HWND> windows = editorWindows();
    if (windows.empty()) {
        std::fprintf(stderr, "send_windows_event: no editor's session watch found\n");
        return 2;
    }
    for (const HWND window : windows) {
        if (!mayEnd(window)) {
            std::fprintf(stderr, "send_windows_event: an editor refused the log-off (error %lu)\n",
                         GetLastError());
            return 3;
        }
    }
    // Each editor saves and ends while it handles this: told without
    // waiting for an answer, they all end at the same time.
    for (const HWND window : windows) {
        SendNotifyMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    }
    return 0;
}
