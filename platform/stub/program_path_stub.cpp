// A new system gives: the full path of the running program's own file, as
// UTF-8 (Linux: /proc/self/exe; Windows: GetModuleFileNameW; macOS:
// _NSGetExecutablePath). Until then the system can't say, and the data
// installed beside the program is looked for elsewhere only.
#include "platform/program_path.h"

namespace sys {

std::string programPath()
{
    return "";
}

}  // namespace sys
