/*
 * Reads a usage request or one level path from the arguments and ignores whatever follows.
 */
#include "editor/command_line.h"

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
        // After "--", even "-h" is a path; "--" alone leaves no path.
        if (first == "--") pathIndex = 1;
    }
    if (pathIndex < arguments.size()) {
        commandLine.hasLevelPath = true;
        commandLine.levelPath = arguments[pathIndex];
    }
    return commandLine;
}
