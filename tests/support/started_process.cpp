/*
 * Forks a child, lets the caller's steps rearrange it, then replaces it with the wanted program.
 * The steps run between fork and exec, so a failing one can only end the child; the parent learns
 * of it by waiting.
 */
#include "started_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t startProcess(const std::vector<std::string>& command, const std::function<void()>& arrange)
{
    // The words are copied before the fork: the child only runs.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    // The pointers lead into `words`, which must stay as it is from here on; execvp finds the
    // list's end by the null.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (arrange) arrange();
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void workIn(const std::string& folder)
{
    if (chdir(folder.c_str()) != 0) _exit(126);
}

void sendStreamToFile(int descriptor, const std::string& path)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || dup2(file, descriptor) < 0) _exit(126);
    // If open already gave the wanted number, dup2 changed nothing and closing it would close the
    // stream itself.
    if (file != descriptor) close(file);
}

void sendStreamToNothing(int descriptor)
{
    const int nothing = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (nothing < 0 || dup2(nothing, descriptor) < 0) _exit(126);
    if (nothing != descriptor) close(nothing);
}

void sendStreamToAPipeNobodyReads(int descriptor)
{
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[1], descriptor) < 0) _exit(126);
    // This was the only read end, so a write now meets SIGPIPE or EPIPE.
    close(ends[0]);
    if (ends[1] != descriptor) close(ends[1]);
}

void killProcess(pid_t pid)
{
    // To kill, 0 would mean the caller's own group and -1 every process it may signal.
    if (pid <= 0) return;
    if (getpgid(pid) == pid) kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
