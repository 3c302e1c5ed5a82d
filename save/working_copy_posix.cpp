// Working copies on POSIX systems. A working copy is held open, with the
// flock its temporary file was made with, for as long as its editor runs:
// the lock goes with the file through the rename, and the system lets go of
// it whenever the editor ends, however it ends. On Linux a name in the
// abstract socket namespace marks it too, for file systems whose locks
// don't hold.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "save/file_names.h"
#include "save/file_replace.h"
#include "save/held_files_posix.h"
#include "save/working_copy_system.h"

namespace {

std::string resolvedPath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    const std::string full = resolved;
    std::free(resolved);
    return full;
}

std::string workingFolder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

}  // namespace

std::string sys::levelIdentity(const std::string& levelPath)
{
    const std::string file = resolvedPath(levelPath);
    if (!file.empty()) return file;
    const std::string folder = resolvedPath(folderOf(levelPath));
    if (!folder.empty()) return pathInFolder(folder, fileNameOf(levelPath));
    return levelPath.compare(0, 1, "/") == 0 ? levelPath : pathInFolder(workingFolder(), levelPath);
}

std::vector<std::string> sys::fileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* const directory = opendir(folder.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = readdir(directory)) names.push_back(entry->d_name);
    closedir(directory);
    return names;
}

std::string sys::levelFileName(const std::string&, const std::string& identity)
{
    return fileNameOf(identity);
}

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

enum class NameHolder { nobody, thisUser, someoneElse };

// Takes the copy's name; kNoHandle with `holder` saying who has it if it
// can't be had.
int takeLiveName(const std::string& copyName, NameHolder& holder)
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

// The file's own lock: only a regular file the editor could have written
// (the user's, for the user alone) is opened at all, without following a
// link and without blocking; a lock that can be had at once is nobody's.
int takeFileLock(const std::string& path)
{
    struct stat named;
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid() ||
        (named.st_mode & 07777) != 0600) {
        return -1;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened;
    const bool same = fstat(fd, &opened) == 0 && sameFile(opened, named);
    const bool free = same && (flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
    // A running editor lets go of a version only once a newer one has taken
    // its name: a lock had on a file the name no longer holds is that of a
    // version just replaced, not of an orphan.
    struct stat now;
    if (free && lstat(path.c_str(), &now) == 0 && sameFile(now, opened)) return fd;
    close(fd);
    return -1;
}

}  // namespace

// The name is taken first: of two runs looking at once, only one has it.
LiveMark sys::holdOrphanedWorkingCopy(const std::string& path, const std::string& copyName)
{
    NameHolder holder = NameHolder::nobody;
    LiveMark mark;
    const int name = takeLiveName(copyName, holder);
    if (holder == NameHolder::thisUser) return mark;
    mark.name = name;
    const int file = takeFileLock(path);
    if (file < 0) {
        letGoOfWorkingCopy(mark);
        return mark;
    }
    mark.file = file;
    return mark;
}

void sys::letGoOfWorkingCopy(LiveMark& mark)
{
    closeHeldFile(mark.file);
    closeHeldFile(mark.name);
}

std::chrono::system_clock::time_point sys::lastWritten(const std::string& path)
{
    struct stat facts;
    if (lstat(path.c_str(), &facts) != 0) return {};
    const auto sinceEpoch = std::chrono::seconds(facts.st_mtim.tv_sec) +
                            std::chrono::nanoseconds(facts.st_mtim.tv_nsec);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

SystemHandle sys::takeLiveName(const std::string& copyName)
{
    NameHolder holder = NameHolder::nobody;
    return takeLiveName(copyName, holder);
}

void sys::markWorkingCopyLive(WorkingCopy& copy, const LiveMark& mark)
{
    if (copy.liveMark.file != mark.file) closeHeldFile(copy.liveMark.file);
    if (copy.liveMark.name != mark.name) closeHeldFile(copy.liveMark.name);
    copy.liveMark = mark;
}

void sys::unmarkWorkingCopy(WorkingCopy& copy)
{
    letGoOfWorkingCopy(copy.liveMark);
}

// Where the file system can't refuse to replace in a rename, a hard link
// does the same.
sys::Renaming sys::renameWithoutReplacing(const std::string& from, const std::string& to)
{
    bool renamed = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    if (!renamed && (errno == EINVAL || errno == ENOSYS) && link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        renamed = true;
    }
    if (renamed) return sys::Renaming::renamed;
    return errno == EEXIST ? sys::Renaming::nameTaken : sys::Renaming::failed;
}

bool sys::removeFile(const std::string& path)
{
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Only the user's own regular file, never through a link.
void sys::emptyFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
        ftruncate(fd, 0) == 0) {
        fsync(fd);
    }
    close(fd);
}
