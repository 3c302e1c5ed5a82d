/*
 * Holds up one file lock of a private wineserver by catching its fcntl calls with a seccomp
 * listener. The constructor copies the prefix, forks the server under the filter, receives the
 * listener's descriptor over a socket pair and starts a thread in answer(). pauseFirstLockOn()
 * leaves that thread a file name and a step, and `armed` tells it they are ready. While the step
 * runs, the server's call stays blocked in the kernel. The destructor ends the thread first, then
 * the server, and closes the listener last.
 */
#include "paused_locks.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// fcntl(_, F_SETLK, _) goes to the listener; every other call goes on.
int filterLockCalls()
{
#if defined(__x86_64__)
    // Jump counts are relative to the next instruction: "1, 0" skips the ALLOW below it on a match
    // and falls into it otherwise. The architecture is tested first because call numbers mean
    // something only within one. The load of args[1] takes its low 32 bits, which hold fcntl's
    // command.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fcntl, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_SETLK, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
    };
    const sock_fprog filter = {sizeof program / sizeof program[0], program};
    // The kernel demands this of a process without privileges before it accepts a filter.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
    // With NEW_LISTENER, success gives the listener's descriptor, not 0.
    return static_cast<int>(
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
#else
    return -1;
#endif
}

void sendDescriptor(int socket, int descriptor)
{
    // A stream socket passes a descriptor only along with ordinary data, so one byte goes with it;
    // the receiver checks that it got exactly one.
    char data = 'l';
    iovec part = {&data, 1};
    char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message = {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    // CMSG_LEN leaves out the padding at the end that CMSG_SPACE reserves in the buffer.
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
    sendmsg(socket, &message, 0);
}

int receiveDescriptor(int socket)
{
    char data = 0;
    iovec part = {&data, 1};
    char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message = {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // Gives 0 if the child ended before it sent anything, which also comes out as -1.
    if (recvmsg(socket, &message, 0) != 1) return -1;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS) return -1;
    int descriptor = -1;
    std::memcpy(&descriptor, CMSG_DATA(header), sizeof(int));
    return descriptor;
}

// The name of the file the process has open as `descriptor`.
std::string fileNameOf(pid_t process, unsigned long long descriptor)
{
    const std::string link =
        "/proc/" + std::to_string(process) + "/fd/" + std::to_string(descriptor);
    char target[4096];
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0) return "";
    const std::string path(target, static_cast<std::size_t>(length));
    // "/a/b.lock" gives "b.lock". A target without a slash, such as a pipe's, comes back whole, as
    // npos + 1 is 0.
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

PausedLocks::PausedLocks()
{
    const char* first = std::getenv("WINEPREFIX");
    if (first == nullptr ||
        std::system(("cp -a '" + std::string(first) + "' '" + prefix + "'").c_str()) != 0) {
        return;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    server = fork();
    if (server == 0) {
        setenv("WINEPREFIX", prefix.c_str(), 1);
        // The filter outlasts the exec below, which is how it comes to cover the server.
        const int notified = filterLockCalls();
        if (notified < 0) _exit(126);
        sendDescriptor(ends[1], notified);
        // The message in flight holds its own reference, so the listener lives on.
        close(notified);
        // In the foreground, and kept for as long as the test runs.
        execlp("wineserver", "wineserver", "-f", "-p", static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the test held this end too, receiveDescriptor() would wait for ever on a child that
    // failed.
    close(ends[1]);
    listener = server > 0 ? receiveDescriptor(ends[0]) : -1;
    close(ends[0]);
    if (listener < 0) return;
    // Must run before the wait below: a lock the server takes while starting would otherwise block
    // it with nobody to answer.
    answering = std::thread([this] { answer(); });
    made = waitForTheServer();
}

// Wine programs of the prefix find its server by a socket in the folder it
// works in; one started before that is there would start a server of its
// own.
bool PausedLocks::waitForTheServer() const
{
    const std::string folder = "/proc/" + std::to_string(server) + "/cwd";
    // 600 tries 50 ms apart: about 30 seconds.
    for (int tries = 0; tries < 600; ++tries) {
        char target[4096];
        const ssize_t length = readlink(folder.c_str(), target, sizeof target - 1);
        const std::string working(target, length > 0 ? static_cast<std::size_t>(length) : 0);
        if (working.find("/server-") != std::string::npos &&
            access((working + "/socket").c_str(), F_OK) == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

PausedLocks::~PausedLocks()
{
    // answer() looks at this at least every 100 ms, unless a step is running; the join then waits
    // for the step to end.
    stopping = true;
    if (answering.joinable()) answering.join();
    if (server > 0) {
        std::system(("WINEPREFIX='" + prefix + "' wineserver -k 2>/dev/null").c_str());
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
    }
    if (listener >= 0) close(listener);
}

void PausedLocks::pauseFirstLockOn(const std::string& fileName, std::function<void()> meanwhile)
{
    // Both are set before `armed`, since the answering thread reads them once it sees that true.
    pausedName = fileName;
    pausedStep = std::move(meanwhile);
    armed = true;
}

// Each lock call the server makes, answered: it goes on as it was asked,
// once the paused one's step has run.
void PausedLocks::answer()
{
    while (!stopping) {
        pollfd ready = {listener, POLLIN, 0};
        // 0 is a timeout and -1 an interrupted wait; either way `stopping` is looked at again.
        if (poll(&ready, 1, 100) != 1) continue;
        if ((ready.revents & POLLIN) == 0) return;  // the server has gone
        // The kernel refuses a structure that isn't zeroed. Receiving can also fail because the
        // caller was killed since the poll, and then there is nothing to answer.
        seccomp_notif call = {};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) continue;
        // The server is stopped inside the call, so its descriptor still stands for the file to be
        // locked.
        if (armed && fileNameOf(static_cast<pid_t>(call.pid), call.data.args[0]) == pausedName) {
            armed = false;
            // Runs on this thread, so no other lock call is answered until it returns: the step
            // must not depend on one.
            pausedStep();
            // Set after the step, so paused() being true means the step is over, though the call
            // may be let go a moment later.
            pausedOnce = true;
        }
        seccomp_notif_resp response = {};
        response.id = call.id;
        // The kernel then carries out the call itself; `error` and `val` must stay 0 with this
        // flag.
        response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }
}
