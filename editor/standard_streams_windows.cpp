// Windows hands a program its standard streams as handles, and the C
// runtime keeps descriptors 0 to 2 for them even when a handle is missing:
// no file the editor opens can take their place, and a write to a missing
// one just fails.
//
// The editor is a program of the Windows subsystem, so that no console
// window comes with it from Explorer. Started from a console (cmd,
// PowerShell), it gets only the streams the shell redirected to a file or
// a pipe; the missing ones are then given the console it was started from.
// Started from Explorer there is none, they stay missing, and the message
// boxes say all there is to say.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "editor/standard_streams.h"
#include "level/windows_path.h"

namespace {

bool isMissing(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
    SetLastError(NO_ERROR);
    return GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

// The stream, its descriptor and the system's standard handle all become
// the attached console's screen.
void connectToConsole(std::FILE* stream, DWORD which)
{
    if (std::freopen("CONOUT$", "w", stream) == nullptr) return;
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

}  // namespace

void openClosedStandardStreams()
{
    const bool outputMissing = isMissing(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool errorMissing = isMissing(GetStdHandle(STD_ERROR_HANDLE));
    if (!outputMissing && !errorMissing) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (outputMissing) connectToConsole(stdout, STD_OUTPUT_HANDLE);
    if (errorMissing) connectToConsole(stderr, STD_ERROR_HANDLE);
}

// A console shows UTF-16, whatever its code page: a name in any script
// shows as it is. A file or a pipe gets the UTF-8 bytes.
bool sayOnConsole(const std::string& line)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (isMissing(error) || !GetConsoleMode(error, &mode)) return false;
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
