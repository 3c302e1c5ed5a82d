// Standard error on POSIX systems: a terminal takes the UTF-8 bytes as they
// are.
#include "editor/standard_streams.h"

bool sayOnConsole(const std::string&)
{
    return false;
}

bool standardOutputGoesNowhere()
{
    return false;
}
