#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "level/file_replace.h"

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit

// The folder part of a path, "." for a bare file name.
std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links so that a save replaces the file a link points to
// and the link itself stays.
std::string followLinks(std::string path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(status.st_size) + 256);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
        const std::string link(target.data(), static_cast<std::size_t>(length));
        path = link[0] == '/' ? link : folderOf(path) + "/" + link;
    }
    return path;
}

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Earlier saves that were killed half-way leave their temporary file behind;
// each save removes those of its own target.
void removeStaleTemporaryFiles(const std::string& folder, const std::string& prefix)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return;
    const int folderFd = dirfd(directory);
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        struct stat status;
        if (fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            unlinkat(folderFd, entry->d_name, 0);
        }
    }
    closedir(directory);
}

void syncFolder(const std::string& folder)
{
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    fsync(folderFd);
    close(folderFd);
}

void discardTemporaryFile(FileReplacement& replacement)
{
    if (replacement.syncFd >= 0) close(replacement.syncFd);
    replacement.syncFd = -1;
    if (!replacement.tempPath.empty()) unlink(replacement.tempPath.c_str());
}

// Makes the temporary file; returns false with errno set if the folder won't
// take one.
bool createTemporaryFile(const std::string& folder, const std::string& fileName,
                         FileReplacement& replacement)
{
    std::string pattern = folder + "/" + temporaryFilePrefix(fileName) + "XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    replacement.tempPath = pattern;
    replacement.syncFd = fd;
    // The stream reopens the very file the descriptor holds, so nothing done
    // to the name in between can redirect what it writes.
    replacement.streamPath = "/proc/self/fd/" + std::to_string(fd);
    return true;
}

bool finishInPlace(FileReplacement& replacement, bool contentsWritten)
{
    const bool synced = fsync(replacement.syncFd) == 0 || errno == EINVAL;
    close(replacement.syncFd);
    replacement.syncFd = -1;
    return contentsWritten && synced;
}

}  // namespace

const char* const kTextLineEnd = "\n";

std::string temporaryFilePrefix(const std::string& fileName)
{
    return "." + fileName + ".save-";
}

bool beginFileReplacement(const std::string& path, FileReplacement& replacement)
{
    replacement = FileReplacement{};
    replacement.targetPath = followLinks(path);
    const std::string folder = folderOf(replacement.targetPath);
    const std::string fileName = fileNameOf(replacement.targetPath);
    if (fileName.empty()) return false;

    int targetFd = -1;
    struct stat status;
    if (lstat(replacement.targetPath.c_str(), &status) == 0) {
        // The same open a plain write would make: a file that refuses it is
        // never replaced, since a rename would go around its protection.
        targetFd = open(replacement.targetPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (targetFd < 0) return false;
        replacement.targetExisted = true;
        replacement.mode = status.st_mode & 07777;
        replacement.ownerId = status.st_uid;
        replacement.groupId = status.st_gid;
        if (!S_ISREG(status.st_mode)) {
            replacement.streamPath = replacement.targetPath;  // a device or pipe: write to it
            replacement.syncFd = targetFd;
            return true;
        }
    } else if (errno == ENOENT) {
        replacement.mode = newFileMode();
    } else {
        return false;
    }

    removeStaleTemporaryFiles(folder, temporaryFilePrefix(fileName));
    if (createTemporaryFile(folder, fileName, replacement)) {
        if (targetFd >= 0) close(targetFd);
        return true;
    }
    // A folder that refuses new files but holds a writable target: the file
    // is written in place, as a plain write would, without the guarantee.
    if (targetFd >= 0 && (errno == EACCES || errno == EPERM)) {
        replacement.streamPath = replacement.targetPath;
        replacement.syncFd = targetFd;
        return true;
    }
    if (targetFd >= 0) close(targetFd);
    return false;
}

bool finishFileReplacement(FileReplacement& replacement, bool contentsWritten)
{
    if (replacement.tempPath.empty()) return finishInPlace(replacement, contentsWritten);

    const int fd = replacement.syncFd;
    if (contentsWritten && replacement.targetExisted) {
        // Keeps the owner where allowed (root, or a file of one's own);
        // otherwise the saver owns the new file, as with any new file.
        [[maybe_unused]] const int ignored = fchown(fd, replacement.ownerId, replacement.groupId);
    }
    if (!contentsWritten || fchmod(fd, replacement.mode) != 0 || fsync(fd) != 0) {
        discardTemporaryFile(replacement);
        return false;
    }
    replacement.syncFd = -1;
    if (close(fd) != 0 ||
        rename(replacement.tempPath.c_str(), replacement.targetPath.c_str()) != 0) {
        discardTemporaryFile(replacement);
        return false;
    }
    syncFolder(folderOf(replacement.targetPath));
    return true;
}
