// The standard streams on Windows: a console is written as wide text,
// anything else (a file, a pipe) gets UTF-8.
#include <windows.h>

#include <algorithm>

#include "platform/console.h"
#include "platform/windows/windows_path.h"

namespace sys {

namespace {

// The system's standard handle, if it is a console's screen.
HANDLE consoleOf(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        return nullptr;
    }
    return handle;
}

// A console shows UTF-16, whatever its code page: a name in any script
// shows as it is. It is written directly, not through the C runtime's
// stream, which a console the editor was connected to only after its start
// may have no descriptor behind.
void writeWide(HANDLE console, const std::wstring& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
        if (!WriteConsoleW(console, text.data() + done, part, &written, nullptr) || written == 0) {
            break;  // a failed write is let go
        }
        done += written;
    }
}

}  // namespace

bool sayOnConsole(const std::string& line)
{
    const HANDLE error = consoleOf(STD_ERROR_HANDLE);
    if (error == nullptr) return false;
    writeWide(error, wideFromUtf8(line) + L"\r\n");
    return true;
}

bool printOnConsole(const std::string& text)
{
    const HANDLE output = consoleOf(STD_OUTPUT_HANDLE);
    if (output == nullptr) return false;
    std::wstring lines;
    for (const wchar_t c : wideFromUtf8(text)) {
        if (c == L'\n') lines += L'\r';  // the line end a text stream would have written
        lines += c;
    }
    writeWide(output, lines);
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
