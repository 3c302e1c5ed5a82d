// Standard error on Windows: a console is written as wide text, anything
// else (a file, a pipe) gets UTF-8.
#include <windows.h>

#include <algorithm>

#include "platform/console.h"
#include "platform/windows/windows_path.h"

namespace sys {

// A console shows UTF-16, whatever its code page: a name in any script
// shows as it is. A file or a pipe gets the UTF-8 bytes.
bool sayOnConsole(const std::string& line)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error == nullptr || error == INVALID_HANDLE_VALUE || !GetConsoleMode(error, &mode)) {
        return false;
    }
    const std::wstring text = wideFromUtf8(line) + L"\r\n";
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
        if (!WriteConsoleW(error, text.data() + done, part, &written, nullptr) || written == 0) {
            break;  // a failed write is let go
        }
        done += written;
    }
    return true;
}

bool standardOutputGoesNowhere()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return true;
    SetLastError(NO_ERROR);
    return GetFileType(output) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

}  // namespace sys
