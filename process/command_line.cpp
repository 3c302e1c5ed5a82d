#include "process/command_line.h"

#include "platform/files.h"

CommandLine readCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine commandLine;
    std::size_t pathIndex = 0;
    if (!arguments.empty()) {
        const std::string& first = arguments[0];
        if (first == "--help" || first == "-h") {
            commandLine.asksForUsage = true;
            return commandLine;
        }
        if (first == "--") pathIndex = 1;
    }
    if (pathIndex < arguments.size()) {
        commandLine.hasLevelPath = true;
        // The level is named as the user knows it (on Windows, by its long
        // name, not its short one) in every message and in every file named
        // after it.
        commandLine.levelPath = sys::pathWithLongNames(arguments[pathIndex]);
    }
    return commandLine;
}
