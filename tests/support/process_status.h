// What /proc tells of a running process: the fields of its status and how
// many descriptors it holds, for tests that set limits just above them.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

// The value of one field of /proc/PID/status ("VmSize", ...), as written.
inline std::string statusField(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return line.substr(field.size() + 1);
    }
    return "";
}

inline int openDescriptors(pid_t pid)
{
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}
