// What the editor was asked to do by its arguments (after the program's
// name): show how it is used, or edit a level.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool asksForUsage = false;  // --help or -h: print the usage, touch no file
    bool hasLevelPath = false;  // false: the default level
    std::string levelPath;
};

// The first argument is the level's path, unless it is --help or -h, or --,
// which ends the options so that the next argument is the path whatever it
// looks like (`-- --help` edits a level named --help). Any other argument is
// a path too, and every argument after the path is ignored. The path is the
// one the user knows the file by (pathWithLongNames).
CommandLine readCommandLine(const std::vector<std::string>& arguments);
