/*
 * Ties an attached strace to an object's lifetime, and reads from /proc whether a main thread has
 * ended. The constructor doesn't wait for strace to attach: a caller that relies on its faults
 * must first see everyThreadTraced return true.
 */
#include "traced_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "started_process.h"

bool mainThreadEnded(pid_t pid)
{
    const std::string id = std::to_string(pid);
    std::ifstream stat("/proc/" + id + "/task/" + id + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The state follows the name, which is in parentheses and may hold
    // anything.
    const std::size_t nameEnd = line.rfind(')');
    // A blank lies between the parenthesis and the state letter, hence the 2.
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) return true;
    const char state = line[nameEnd + 2];
    // Z is a zombie, X a dead thread.
    return state == 'Z' || state == 'X';
}

TracedProcess::TracedProcess(pid_t pid, const std::vector<std::string>& options)
    : tracer(attachStrace(pid, options))
{
}

TracedProcess::~TracedProcess()
{
    killProcess(tracer);
}
