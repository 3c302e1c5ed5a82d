// The start of the process on Windows: the arguments from the UTF-16
// command line, the console the editor was started from for the standard
// streams it has none for; writes need nothing.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>

#include "platform/process_start.h"
#include "platform/windows/windows_path.h"

namespace sys {

// The arguments main() is given are in the system's ANSI code page, which
// can't hold most names; the command line itself is UTF-16 and is split the
// way the C runtime splits it.
std::vector<std::string> programArguments(int, char**)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

// Windows hands a program its standard streams as handles, and the C
// runtime keeps descriptors 0 to 2 for them even when a handle is missing:
// no file the editor opens can take their place, and a write to a missing
// one just fails.
//
// The editor is a program of the Windows subsystem, so that no console
// window comes with it from Explorer. Started from a console (cmd,
// PowerShell), it gets only the streams the shell redirected to a file or
// a pipe; the missing ones are then given the console it was started from,
// and the editor is attached to that console in any case.
// Started from Explorer there is none, they stay missing, and the message
// boxes say all there is to say.
namespace {

// The C runtime's descriptors of standard output and standard error.
constexpr int kOutputDescriptor = 1;
constexpr int kErrorDescriptor = 2;

bool isMissing(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
    SetLastError(NO_ERROR);
    return GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

// The descriptor and the system's standard handle both become a handle of
// the editor's own on the attached console's screen. Not by reopening the
// C runtime's stream: a runtime may give the stream of a missing handle no
// descriptor (_fileno -2) and then refuse to reopen it (Wine's does);
// whatever the stream, the messages and the usage are written to a
// console through the standard handle (console_windows.cpp). Read and
// write access, since a handle that can't be read can't be asked for its
// console's mode. A stream that can't be connected stays missing, as from
// Explorer: it is the one that would have said what failed.
void connectToConsole(int descriptor, DWORD which)
{
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE) return;
    // From here the descriptor owns the handle, and closing it closes both.
    const int opened =
        _open_osfhandle(reinterpret_cast<std::intptr_t>(screen), _O_WRONLY | _O_TEXT);
    if (opened == -1) {
        CloseHandle(screen);
        return;
    }
    if (opened != descriptor) {
        const bool moved = _dup2(opened, descriptor) == 0;
        _close(opened);
        if (!moved) return;
    }
    // A program of the Windows subsystem: its C runtime leaves the
    // system's standard handles as they were.
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

}  // namespace

// The editor attaches to that console even when the shell handed it every
// stream (`cmd /k gorvane-editor.exe LEVEL` does): only a program attached
// to a console hears its Ctrl+C, Ctrl+Break and closing.
void openClosedStandardStreams()
{
    const bool outputMissing = isMissing(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool errorMissing = isMissing(GetStdHandle(STD_ERROR_HANDLE));
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (outputMissing) connectToConsole(kOutputDescriptor, STD_OUTPUT_HANDLE);
    if (errorMissing) connectToConsole(kErrorDescriptor, STD_ERROR_HANDLE);
}

// Windows raises no signal on a failed write: a write to a pipe whose reader
// has gone, or to a full disk, returns its error. There is nothing to change.
void letRefusedWritesFail() {}

}  // namespace sys
