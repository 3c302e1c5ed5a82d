// Live marks on POSIX systems. A working copy is held open, with the
// flock its temporary file was made with, for as long as its editor runs:
// the lock goes with the file through the rename, and the system lets go of
// it whenever the editor ends, however it ends. On Linux a name in the
// abstract socket namespace marks it too, for file systems whose locks
// don't hold (platform/linux/live_name_linux.cpp); where POSIX alone is given, the
// lock is the whole mark.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_steps.h"
#include "platform/live_mark.h"
#include "platform/posix/held_files.h"
#include "platform/posix/live_name.h"

namespace {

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
    const bool same = fstat(fd, &opened) == 0 && sys::sameFile(opened, named);
    const bool free = same && (flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
    // A running editor lets go of a version only once a newer one has taken
    // its name: a lock had on a file the name no longer holds is that of a
    // version just replaced, not of an orphan.
    struct stat now;
    if (free && lstat(path.c_str(), &now) == 0 && sys::sameFile(now, opened)) return fd;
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
        releaseLiveMark(mark);
        return mark;
    }
    mark.file = file;
    return mark;
}

void sys::releaseLiveMark(LiveMark& mark)
{
    closeFile(mark.file);
    closeFile(mark.name);
}

SystemHandle sys::takeLiveName(const std::string& copyName)
{
    NameHolder holder = NameHolder::nobody;
    return takeLiveName(copyName, holder);
}

void sys::markLive(LiveMark& held, const LiveMark& mark)
{
    if (held.file != mark.file) closeFile(held.file);
    if (held.name != mark.name) closeFile(held.name);
    held = mark;
}
