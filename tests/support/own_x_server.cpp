#include "own_x_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "started_process.h"

OwnXServer::OwnXServer()
{
    const char* current = std::getenv("DISPLAY");
    previousDisplay = current ? current : "";
    int numberPipe[2];
    if (pipe(numberPipe) != 0) return;
    const std::string fd = std::to_string(numberPipe[1]);
    // -noreset: the server would otherwise reset whenever its last client
    // leaves, and drop a connection that came in meanwhile.
    const pid_t child = startProcess({"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp", "-ac", "-noreset"},
                                     [&] { close(numberPipe[0]); });
    close(numberPipe[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    char byte;
    while (child > 0 && read(numberPipe[0], &byte, 1) == 1 && byte != '\n') number += byte;
    close(numberPipe[0]);
    if (child < 0) return;
    pid = child;
    if (number.empty()) {
        stop();
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

OwnXServer::~OwnXServer()
{
    stop();
    if (previousDisplay.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    }
}

void OwnXServer::stop()
{
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}
