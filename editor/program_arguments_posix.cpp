#include "editor/program_arguments.h"

// A POSIX argument is the bytes the file system takes as a name: kept as is.
std::vector<std::string> programArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
