// A new system gives: the program's arguments as UTF-8 (from its own form
// of them, if main()'s are not UTF-8); its standard streams made safe, so
// that nothing the editor opens can become one of them; and writes the
// system refuses (a broken pipe, a file-size limit) made to fail with an
// error instead of ending the process. Until then the arguments are taken
// as they are and nothing is changed.
#include "platform/process_start.h"

namespace sys {

std::vector<std::string> programArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void openClosedStandardStreams() {}

void letRefusedWritesFail() {}

}  // namespace sys
