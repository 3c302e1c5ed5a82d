// The start of the process on Windows: the arguments from the UTF-16
// command line; the standard streams and writes need nothing.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "editor/process_start.h"
#include "level/windows_path.h"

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
// one just fails. There is nothing to open.
void openClosedStandardStreams() {}

// Windows raises no signal on a failed write: a write to a pipe whose reader
// has gone, or to a full disk, returns its error. There is nothing to change.
void letRefusedWritesFail() {}
