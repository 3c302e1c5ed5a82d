// The name part of a working copy's live mark on Linux.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/posix/live_name.h"

namespace {

// The name that marks a working copy as its editor's, on Linux: a socket in
// the abstract namespace, which the system holds for the process and lets
// go of however it ends, whatever the file system's locks do. Named after
// the user and the copy's name (which has the run's own random part), and
// listening, so that a look can ask who holds it: another user could take
// any name, but not pass for this one.
sockaddr_un liveNameOf(const std::string& copyName, socklen_t& length)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : copyName) hash = (hash ^ byte) * 1099511628211ull;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const int written = std::snprintf(
        address.sun_path + 1, sizeof address.sun_path - 1, "gorvane-editor-working-%u-%016llx",
        static_cast<unsigned>(geteuid()), static_cast<unsigned long long>(hash));
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + written);
    return address;
}

}  // namespace

int sys::takeLiveName(const std::string& copyName, NameHolder& holder)
{
    socklen_t length = 0;
    const sockaddr_un address = liveNameOf(copyName, length);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        holder = NameHolder::someoneElse;  // nothing can be told: the lock decides
        return -1;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 4) == 0) {
        holder = NameHolder::nobody;
        return fd;
    }
    close(fd);
    holder = NameHolder::someoneElse;
    const int asking = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (asking < 0) return -1;
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (connect(asking, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        if (getsockopt(asking, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            peer.uid == geteuid()) {
            holder = NameHolder::thisUser;
        }
    } else if (errno == EAGAIN) {
        holder = NameHolder::thisUser;  // others are asking at this moment: it is held
    }
    close(asking);
    return -1;
}
