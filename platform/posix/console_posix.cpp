// The standard streams on POSIX systems: a terminal takes the UTF-8 bytes
// as they are.
#include "platform/console.h"

namespace sys {

bool sayOnConsole(const std::string&)
{
    return false;
}

bool printOnConsole(const std::string&)
{
    return false;
}

bool standardOutputGoesNowhere()
{
    return false;
}

}  // namespace sys
