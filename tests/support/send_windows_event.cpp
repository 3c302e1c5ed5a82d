// Sends the editor, running in the same Windows session (under Wine in the
// tests), the event by which Windows asks a program to end at log-off:
//   send_windows_event session   WM_QUERYENDSESSION, then WM_ENDSESSION, as
//                                Windows sends them to each top-level window
// The editor is found by the hidden window that watches for the session's
// end. Exit status: 0 once sent, 2 without an editor, 3 if it refused.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD kAnswerTimeMs = 10000;

bool endSession(HWND window)
{
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                             kAnswerTimeMs, &answer) ||
        answer == FALSE) {
        return false;
    }
    // The editor saves and ends while it handles this: no answer comes.
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                        kAnswerTimeMs, &answer);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "session") != 0) {
        std::fprintf(stderr, "usage: send_windows_event session\n");
        return 1;
    }
    const HWND window = FindWindowW(L"gorvane-editor session watch", nullptr);
    if (window == nullptr) return 2;
    return endSession(window) ? 0 : 3;
}
