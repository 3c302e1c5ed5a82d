#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "editor/program_arguments.h"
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
