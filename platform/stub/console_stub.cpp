// A new system gives: writing to a console in its own form of text, where
// that is not UTF-8 (Windows: WriteConsoleW), and whether a program started
// without a console writes its standard output anywhere. Until then every
// line is written as UTF-8 and standard output is taken to be read.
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
