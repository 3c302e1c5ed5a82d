// Where the running program's own file is, as this system tells it (links
// resolved on Linux), for finding the data installed or unpacked beside it.
#pragma once

#include <string>

namespace sys {

// The program file's full path as UTF-8; "" if the system can't say.
std::string programPath();

}  // namespace sys
