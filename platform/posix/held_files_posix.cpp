// Held files where POSIX alone is given: no path leads to a descriptor's
// file (each caller opens the file by its name, and checks it is still the
// one held), and a folder that may only be searched can't be held open:
// the steps name the files in it by its path.
#include "platform/posix/held_files.h"

std::string sys::pathOfHeldFile(int)
{
    return std::string();
}

int sys::openSearchOnlyFolder(const char*)
{
    return -1;
}
