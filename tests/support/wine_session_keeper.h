// A program that keeps a Windows session under Wine going
// (support/session_keeper.cpp) for as long as this lives: Wine closes a
// session's desktop a moment after its last program ends, and an editor
// started just then fails to start, which no user's session ever does.
// Tests that start editor after editor run with one.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#ifndef WINE_RUN
#define WINE_RUN ""
#define WINDOWS_TEST_TOOLS ""
#endif

struct WineSessionKeeper {
    pid_t pid = -1;
    int input = -1;  // the keeper's standard input: it ends when this is closed

    // In the Wine prefix `prefix` (another session's), if given.
    explicit WineSessionKeeper(const std::string& prefix = "")
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        const std::string keeper = std::string(WINDOWS_TEST_TOOLS) + "/session_keeper.exe";
        pid = fork();
        if (pid == 0) {
            dup2(ends[0], STDIN_FILENO);
            const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
            if (!prefix.empty()) setenv("WINEPREFIX", prefix.c_str(), 1);
            execl(WINE_RUN, WINE_RUN, keeper.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[0]);
        input = ends[1];
    }
    ~WineSessionKeeper()
    {
        if (input >= 0) close(input);
        if (pid <= 0) return;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    WineSessionKeeper(const WineSessionKeeper&) = delete;
    WineSessionKeeper& operator=(const WineSessionKeeper&) = delete;
};
