// How a test starts another program: a child process that sets itself up
// (its folder, streams, environment, limits), then runs the program. Free of
// the test framework, so that the bench's probe may link it too.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Starts `command` in a child process, after `arrange` has run there. The
// command's first word is a path, or a name looked up in $PATH. Returns the
// child's pid, or -1 if no process could be made; a command that can't be
// run ends the child with status 127. The caller reaps the child.
pid_t startProcess(const std::vector<std::string>& command,
                   const std::function<void()>& arrange = nullptr);

// Steps for `arrange`, in the new process; each ends it with status 126 if
// the step fails.
void workIn(const std::string& folder);
void sendStreamToFile(int descriptor, const std::string& path);
void sendStreamToNothing(int descriptor);
void sendStreamToAPipeNobodyReads(int descriptor);

// Kills the process (and the process group it leads, if it leads one) and
// reaps it; nothing for a pid of -1.
void killProcess(pid_t pid);
