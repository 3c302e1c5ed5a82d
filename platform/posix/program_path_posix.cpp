// POSIX has no call that names the running program's file (argv[0] is only
// what the starter chose to pass): the system can't say, and the data is
// looked for in the folders that don't need the program's. A port gives its
// own: macOS _NSGetExecutablePath, FreeBSD sysctl KERN_PROC_PATHNAME.
#include "platform/program_path.h"

namespace sys {

std::string programPath()
{
    return "";
}

}  // namespace sys
