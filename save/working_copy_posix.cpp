// Working copies on POSIX systems. A working copy is held open, with the
// flock its temporary file was made with, for as long as its editor runs:
// the lock goes with the file through the rename, and the system lets go of
// it whenever the editor ends, however it ends.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "save/file_names.h"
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

std::string sys::levelFileName(const std::string& levelPath)
{
    return fileNameOf(levelIdentity(levelPath));
}

// Only a regular file the editor could have written (the user's, for the
// user alone) is opened at all, without following a link and without
// blocking; a lock that can be had at once is nobody's. Where the file
// system has no locks at all, nothing can tell a live copy from an orphan,
// and every copy counts as one.
SystemHandle sys::holdOrphanedWorkingCopy(const std::string& path)
{
    struct stat named;
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid() ||
        (named.st_mode & 07777) != 0600) {
        return kNoHandle;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return kNoHandle;
    struct stat opened;
    const bool same = fstat(fd, &opened) == 0 && sameFile(opened, named);
    const bool free = same && (flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
    // A running editor lets go of a version only once a newer one has taken
    // its name: a lock had on a file the name no longer holds is that of a
    // version just replaced, not of an orphan.
    struct stat now;
    if (free && lstat(path.c_str(), &now) == 0 && sameFile(now, opened)) return fd;
    close(fd);
    return kNoHandle;
}

void sys::letGoOfWorkingCopy(SystemHandle& mark)
{
    closeHeldFile(mark);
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

void sys::markWorkingCopyLive(WorkingCopy& copy, SystemHandle heldFile)
{
    unmarkWorkingCopy(copy);
    copy.liveMark = heldFile;
}

void sys::unmarkWorkingCopy(WorkingCopy& copy)
{
    closeHeldFile(copy.liveMark);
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
