// A quit signal that comes while the editor is already saving changes
// nothing, not even a message held up on a standard error nobody reads yet.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <sstream>
#include <thread>

#include "editor_session.h"
#include "started_with_streams.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorQuitSignalsPosix = Editor;

namespace {

// The first line of a file under /proc, or of its field `field`.
std::string procLine(const std::string& path, const std::string& field = "")
{
    std::istringstream lines(readFile(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field, 0) == 0) return line;
    }
    return "";
}

// True while the main thread of `pid` waits in a write to standard error.
bool blockedWritingStandardError(pid_t pid)
{
    const std::string call = procLine("/proc/" + std::to_string(pid) + "/syscall");
    return call.rfind(std::to_string(SYS_write) + " 0x2 ", 0) == 0;
}

// True once no signal waits for the main thread of `pid`: the handler ran.
bool noSignalPending(pid_t pid)
{
    const std::string status =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status";
    const std::string none = "0000000000000000";
    return procLine(status, "SigPnd:").find(none) != std::string::npos &&
           procLine(status, "ShdPnd:").find(none) != std::string::npos;
}

}  // namespace

// The save fails (a read-only level) and its message goes to a standard
// error whose pipe is full: the write waits. A second SIGTERM meanwhile, to
// the waiting thread itself, must not cut it short: once the pipe is read,
// the whole message is there, and the editor ends with its status without
// waiting for an answer to the box.
TEST_F(EditorQuitSignalsPosix, ASecondQuitSignalLeavesAMessageOnABlockedStandardErrorWhole)
{
    writeFile(work.file("levels/locked.lvl"), levelWith(9, 9, '2'));
    chmod(work.file("levels/locked.lvl").c_str(), 0444);
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    // Filled before the editor starts, so its first message has to wait.
    std::size_t filled = 0;
    ASSERT_EQ(fcntl(errors[1], F_SETFL, O_NONBLOCK), 0);
    for (ssize_t wrote; (wrote = write(errors[1], "-", 1)) > 0;) filled += wrote;
    ASSERT_EQ(fcntl(errors[1], F_SETFL, 0), 0);
    run = startEditorArranged(EDITOR_PATH, work.path, {"levels/locked.lvl"}, [&] {
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        close(errors[1]);
    });
    close(errors[1]);
    waitForFirstFrame();
    editFirstCell();
    kill(run.pid, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return blockedWritingStandardError(run.pid); }, kPatience))
        << "the editor never wrote its message";
    syscall(SYS_tgkill, run.pid, run.pid, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return noSignalPending(run.pid); }, kPatience));

    std::string said;
    std::thread reader([&] {
        char part[4096];
        for (ssize_t got; (got = read(errors[0], part, sizeof part)) > 0;) said.append(part, got);
    });
    // The second signal also asked to quit: no message box waits.
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    reader.join();
    close(errors[0]);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_GE(said.size(), filled);
    EXPECT_EQ(said.substr(filled),
              "Failed to save level file \"levels/locked.lvl\"! The level was "
              "kept in \"" +
                  copies[0] + "\".\n");
}
