// Files and paths on POSIX systems: a path is the bytes the system takes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/files.h"
#include "platform/path_names.h"

const char* const sys::kFolderSeparators = "/";
const char* const sys::kTextLineEnd = "\n";

// Links are followed, so one that leads to a regular file counts as that file. The size is written
// only for a regular file.
PathKind sys::kindOfPath(const std::string& path, std::uint64_t* size)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        // A link whose target is gone also gives ENOENT and so counts as nothing.
        return errno == ENOENT ? PathKind::nothing : PathKind::unreachable;
    }
    if (!S_ISREG(status.st_mode)) return PathKind::somethingElse;
    if (size != nullptr) *size = static_cast<std::uint64_t>(status.st_size);
    return PathKind::regularFile;
}

std::filesystem::path sys::streamPathOf(const std::string& path)
{
    return path;  // the bytes as they are
}

std::string sys::pathWithLongNames(const std::string& path)
{
    return path;
}

namespace {

std::string resolvedPath(const std::string& path)
{
    // Given a null buffer, realpath allocates the result, which must be freed here. It fails if
    // the path doesn't exist, and the caller gets an empty string.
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

// Two spellings of one existing file, such as through a link, give the same identity. A level not
// yet on disk can't be resolved, so its folder is resolved instead and the file name put back.
std::string sys::levelIdentity(const std::string& levelPath)
{
    const std::string file = resolvedPath(levelPath);
    if (!file.empty()) return file;
    const std::string folder = resolvedPath(folderOf(levelPath));
    if (!folder.empty()) return pathInFolder(folder, fileNameOf(levelPath));
    return levelPath.compare(0, 1, "/") == 0 ? levelPath : pathInFolder(workingFolder(), levelPath);
}

std::string sys::levelFileName(const std::string&, const std::string& identity)
{
    return fileNameOf(identity);
}

std::vector<std::string> sys::fileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* const directory = opendir(folder.c_str());
    // A folder that can't be opened gives the same empty list as one with no names.
    if (directory == nullptr) return names;
    while (const dirent* entry = readdir(directory)) names.push_back(entry->d_name);
    closedir(directory);
    return names;
}

std::chrono::system_clock::time_point sys::lastWritten(const std::string& path)
{
    struct stat facts;
    // For a link this is the link's own time; a failure gives the clock's epoch.
    if (lstat(path.c_str(), &facts) != 0) return {};
    const auto sinceEpoch = std::chrono::seconds(facts.st_mtim.tv_sec) +
                            std::chrono::nanoseconds(facts.st_mtim.tv_nsec);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

bool sys::removeFile(const std::string& path)
{
    // A file already gone counts as removed.
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Only the user's own regular file, never through a link.
void sys::emptyFile(const std::string& path)
{
    // O_TRUNC would empty the file before its owner is known. The checks below use the descriptor,
    // so the file checked is the one emptied.
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
        ftruncate(fd, 0) == 0) {
        fsync(fd);
    }
    close(fd);
}
