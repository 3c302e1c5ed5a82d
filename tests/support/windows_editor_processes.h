// The processes of the Windows editor under Wine: the end-to-end tests
// that start it from a console of their own find it among them.
#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "temp_folder.h"

// Whether the command line (its words ended by NUL) runs `program`: under
// Wine its first word is the program's Windows path.
inline bool runsProgram(const std::string& commandLine, const std::string& program)
{
    const std::string first = commandLine.substr(0, commandLine.find('\0'));
    return first.size() >= program.size() &&
           first.compare(first.size() - program.size(), program.size(), program) == 0;
}

// The processes of the Windows editor that work in `folder`: those whose
// program is the editor, not a console that was given its name to start.
inline std::set<pid_t> windowsEditorProcesses(const std::string& folder)
{
    const std::string program = "gorvane-editor.exe";
    std::set<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path() / "cwd", unreadable).string() == folder &&
            runsProgram(readFile((entry.path() / "cmdline").string()), program)) {
            found.insert(std::atoi(name.c_str()));
        }
    }
    return found;
}
