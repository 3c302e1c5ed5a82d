// The system calls of a program as strace reports them: the program run
// under strace, strace attached to a running one (to inject faults), and
// the trace read back one call at a time.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

bool straceInstalled();

// The shell command that runs the shell command `command` under strace,
// which writes its trace of the system calls `calls` (strace's list, e.g.
// "open,openat,close") to `tracePath`. A sanitizer's leak check can't run
// under a tracer: it is turned off.
std::string tracedCommand(const std::string& command, const std::string& calls,
                          const std::string& tracePath);

// strace attached to the running process `pid` and all its threads, with
// `options` (e.g. {"-e", "inject=renameat:signal=SIGKILL:when=2"}); its own
// output goes nowhere. Stop it with killProcess.
pid_t attachStrace(pid_t pid, const std::vector<std::string>& options);

// True once a tracer is attached to every thread of the process: from then
// on, what strace was told to do happens.
bool everyThreadTraced(pid_t pid);

// One line of a trace: the call's name, its first argument if that is a
// number (a descriptor; -1 otherwise, or for AT_FDCWD), what it returned.
struct TracedCall {
    std::string name;
    int first = -1;
    int value = -1;
    std::string line;
};

// False for a line that reports no finished call.
bool readTracedCall(const std::string& line, TracedCall& traced);
std::vector<TracedCall> readTrace(const std::string& trace);

// The `which`-th quoted name of a traced call (0 the first), empty if there
// is none.
std::string quotedName(const std::string& line, int which = 0);

bool isOpen(const TracedCall& call);
bool isSync(const TracedCall& call);
bool isRename(const TracedCall& call);

// Which file each descriptor is open on, by the name it was opened by (a
// descriptor reopened through /proc/self/fd/N is on the same file), as a
// trace's opens, dups and closes go.
struct OpenFiles {
    std::map<int, std::string> names;
};
void follow(OpenFiles& files, const TracedCall& call);
std::string fileOf(const OpenFiles& files, int descriptor);
