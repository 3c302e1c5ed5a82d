// A running process traced by strace, which injects faults into its calls
// (`-e inject=...`): a call that fails, is delayed, or kills the process.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "traced_calls.h"  // everyThreadTraced, straceInstalled

// True once the process's main thread has ended (it returned from main, or
// called exit), though a traced thread may still hold the process.
bool mainThreadEnded(pid_t pid);

// strace attached to every thread of a process, with the given options
// (what it traces and injects), until it is destroyed: the process then
// runs on untraced, a delayed call going on at once.
struct TracedProcess {
    pid_t tracer = -1;
    TracedProcess(pid_t pid, const std::vector<std::string>& options);
    ~TracedProcess();
    TracedProcess(const TracedProcess&) = delete;
    TracedProcess& operator=(const TracedProcess&) = delete;
};
