/*
 * Builds strace command lines and turns strace's text back into calls. readTrace makes a record of
 * each line that reports a result, and the predicates pick out the opens, syncs and renames that
 * succeeded. follow must be fed the calls in trace order, since descriptor numbers are reused;
 * fileOf then tells which file a descriptor is on at that point.
 */
#include "traced_calls.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "started_process.h"

bool straceInstalled()
{
    return std::system("command -v strace >/dev/null 2>&1") == 0;
}

std::string tracedCommand(const std::string& command, const std::string& calls,
                          const std::string& tracePath)
{
    // Options already set are kept, with a colon after them, and strace hands the environment on
    // to the command. `tracePath` stands in single quotes, so it must not contain one.
    return "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -qq -o '" +
           tracePath + "' -e trace=" + calls + " " + command;
}

pid_t attachStrace(pid_t pid, const std::vector<std::string>& options)
{
    // With -p, it is -f that makes strace attach to all the threads.
    std::vector<std::string> command = {"strace", "-qq", "-f", "-o", "/dev/null"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"-p", std::to_string(pid)});
    return startProcess(command);
}

bool everyThreadTraced(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            // A TracerPid of 0 means no tracer; the number starts after the 10 characters of the
            // label.
            if (line.rfind("TracerPid:", 0) == 0 && std::atoi(line.c_str() + 10) == 0) return false;
        }
        ++threads;
    }
    // No thread seen means the process is gone, which must not pass for traced.
    return threads > 0;
}

bool readTracedCall(const std::string& line, TracedCall& traced)
{
    // `openat(AT_FDCWD, "a", O_RDONLY) = 3` gives openat, -1 and 3; `close(3) = 0` gives close, 3
    // and 0. A line that opens with a process id doesn't match.
    static const std::regex call(R"(^(\w+)\((\d+|AT_FDCWD)?.*= (-?\d+))");
    std::smatch got;
    if (!std::regex_search(line, got, call)) return false;
    traced.name = got[1];
    traced.first = got[2].matched && got[2] != "AT_FDCWD" ? std::stoi(got[2]) : -1;
    traced.value = std::stoi(got[3]);
    traced.line = line;
    return true;
}

std::vector<TracedCall> readTrace(const std::string& trace)
{
    std::vector<TracedCall> calls;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        TracedCall traced;
        if (readTracedCall(line, traced)) calls.push_back(traced);
    }
    return calls;
}

std::string quotedName(const std::string& line, int which)
{
    std::size_t open = line.find('"');
    // Each round steps over one pair of quotes: for `rename("a", "b")` and `which` 1, `open` moves
    // from the quote before a to the one before b.
    for (int skipped = 0; skipped < which && open != std::string::npos; ++skipped) {
        const std::size_t close = line.find('"', open + 1);
        open = close == std::string::npos ? close : line.find('"', close + 1);
    }
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

bool isOpen(const TracedCall& call)
{
    return (call.name == "open" || call.name == "openat") && call.value >= 0;
}

bool isSync(const TracedCall& call)
{
    return (call.name == "fsync" || call.name == "fdatasync") && call.value == 0;
}

bool isRename(const TracedCall& call)
{
    // The prefix takes in renameat and renameat2 too.
    return call.name.rfind("rename", 0) == 0 && call.value == 0;
}

void follow(OpenFiles& files, const TracedCall& call)
{
    if (isOpen(call)) {
        std::string name = quotedName(call.line);
        const std::string reopened = "/proc/self/fd/";
        if (name.rfind(reopened, 0) == 0) {
            // The new descriptor takes the name that N is on, so later syncs count for the real
            // file.
            name = fileOf(files, std::atoi(name.c_str() + reopened.size()));
        }
        files.names[call.value] = name;
    } else if (call.name.rfind("dup", 0) == 0 && call.value >= 0) {
        files.names[call.value] = fileOf(files, call.first);
    } else if (call.name == "close") {
        // Erased whatever close returned, since Linux frees the descriptor even when it reports an
        // error such as EIO.
        files.names.erase(call.first);
    }
}

std::string fileOf(const OpenFiles& files, int descriptor)
{
    const auto found = files.names.find(descriptor);
    return found == files.names.end() ? "" : found->second;
}
