#include "traced_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

bool everyThreadTraced(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("TracerPid:", 0) == 0 && std::atoi(line.c_str() + 10) == 0) return false;
        }
        ++threads;
    }
    return threads > 0;
}

bool mainThreadEnded(pid_t pid)
{
    const std::string id = std::to_string(pid);
    std::ifstream stat("/proc/" + id + "/task/" + id + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The state follows the name, which is in parentheses and may hold
    // anything.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) return true;
    const char state = line[nameEnd + 2];
    return state == 'Z' || state == 'X';
}

TracedProcess::TracedProcess(pid_t pid, const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = {"strace", "-qq", "-f", "-o", "/dev/null"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"-p", std::to_string(pid)});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    tracer = fork();
    if (tracer == 0) {
        execvp("strace", argv.data());
        _exit(127);
    }
}

TracedProcess::~TracedProcess()
{
    if (tracer <= 0) return;
    kill(tracer, SIGKILL);
    waitpid(tracer, nullptr, 0);
}

bool straceAvailable()
{
    return std::system("command -v strace >/dev/null 2>&1") == 0;
}
