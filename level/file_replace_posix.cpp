// File replacement on POSIX systems. Every name is used relative to a
// descriptor of the target's folder, so a path as long as the system allows
// still saves, and nothing done to the folder's path during a save can
// redirect it.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "level/file_replace.h"

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit
constexpr int kTemporaryNameTries = 100;
constexpr mode_t kUserOnlyMode = 0600;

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

// A descriptor that can be written through, as a path the stream opens.
std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Read access lets the folder be synced; search access alone still saves.
int openFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) return fd;
    return open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

void closeFolder(FileReplacement& replacement)
{
    if (replacement.folderFd >= 0) close(replacement.folderFd);
    replacement.folderFd = -1;
}

// Earlier saves that were killed half-way leave their temporary file behind;
// each save removes those of its own target.
void removeStaleTemporaryFiles(int folderFd, const std::string& prefix)
{
    const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* directory = fdopendir(listFd);
    if (directory == nullptr) {
        close(listFd);
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kTemporarySuffixLength ||
            name.compare(0, prefix.size(), prefix) != 0) {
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

// Makes the temporary file, exclusively, so that it never opens anything
// already there; returns false with errno set if the folder won't take one.
bool createTemporaryFile(FileReplacement& replacement)
{
    const std::string prefix = temporaryFilePrefix(replacement.fileName);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string name = prefix + randomTemporarySuffix();
        const int fd = openat(replacement.folderFd, name.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kUserOnlyMode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;
        replacement.tempName = name;
        replacement.syncFd = fd;
        // The stream reopens the very file the descriptor holds, so nothing
        // done to the name in between can redirect what it writes.
        replacement.streamPath = descriptorPath(fd);
        return true;
    }
    errno = EEXIST;
    return false;
}

void discardTemporaryFile(FileReplacement& replacement)
{
    if (replacement.syncFd >= 0) close(replacement.syncFd);
    replacement.syncFd = -1;
    if (!replacement.tempName.empty()) {
        unlinkat(replacement.folderFd, replacement.tempName.c_str(), 0);
    }
    closeFolder(replacement);
}

// A level the user named. An existing target is opened for writing exactly
// as a plain write would open it (a file that refuses that is never replaced,
// since a rename would go around its protection) and left open in
// `targetFd`; -1 there means no file is there yet. False if the save can't
// be made.
bool inspectLevelTarget(FileReplacement& replacement, int& targetFd)
{
    struct stat status;
    if (fstatat(replacement.folderFd, replacement.fileName.c_str(), &status, 0) != 0) {
        replacement.mode = newFileMode();
        return errno == ENOENT;
    }
    targetFd = openat(replacement.folderFd, replacement.fileName.c_str(),
                      O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (targetFd < 0) return false;
    replacement.targetExisted = true;
    replacement.mode = status.st_mode & 07777;
    replacement.keepOwner = true;
    replacement.ownerId = status.st_uid;
    replacement.groupId = status.st_gid;
    return true;
}

// A name the editor gives: whatever is there (a file, a planted link) is
// replaced by the rename itself. Mode and owner come from the model file.
bool inspectOwnCopyTarget(FileReplacement& replacement, const std::string& likeFile)
{
    struct stat status;
    const bool found = fstatat(replacement.folderFd, replacement.fileName.c_str(), &status,
                               AT_SYMLINK_NOFOLLOW) == 0;
    if (found && S_ISDIR(status.st_mode)) return false;
    replacement.targetExisted = found;
    if (stat(likeFile.c_str(), &status) != 0) return false;
    replacement.mode = status.st_mode & 07777;
    replacement.keepOwner = true;
    replacement.ownerId = status.st_uid;
    replacement.groupId = status.st_gid;
    return true;
}

bool inspectNewFileTarget(FileReplacement& replacement)
{
    struct stat status;
    if (fstatat(replacement.folderFd, replacement.fileName.c_str(), &status, AT_SYMLINK_NOFOLLOW) ==
        0) {
        replacement.nameTaken = true;
        return false;
    }
    replacement.mode = kUserOnlyMode;
    return errno == ENOENT;
}

// Prepares the target by its kind; for a level, an existing target is left
// open in `targetFd`.
bool inspectTarget(FileReplacement& replacement, const std::string& likeFile, int& targetFd)
{
    switch (replacement.kind) {
    case ReplacedFile::level: return inspectLevelTarget(replacement, targetFd);
    case ReplacedFile::ownCopy: return inspectOwnCopyTarget(replacement, likeFile);
    case ReplacedFile::newFile: return inspectNewFileTarget(replacement);
    }
    return false;
}

// Writes straight into the target: for a device or pipe, and for a folder
// that refuses new files but holds a writable level.
bool writeInPlace(FileReplacement& replacement, int targetFd)
{
    replacement.syncFd = targetFd;
    replacement.streamPath = descriptorPath(targetFd);
    return true;
}

bool finishInPlace(FileReplacement& replacement, bool contentsWritten)
{
    const bool synced = fsync(replacement.syncFd) == 0 || errno == EINVAL;
    close(replacement.syncFd);
    replacement.syncFd = -1;
    closeFolder(replacement);
    return contentsWritten && synced;
}

// A file system that keeps no permission bits (a FAT disk, some network
// mounts) refuses to set them, and still takes the level.
bool setMode(int fd, mode_t mode)
{
    if (fchmod(fd, mode) == 0) return true;
    return errno == ENOSYS || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EPERM;
}

// A recovery copy never replaces anything: where the file system can't
// refuse to replace in a rename, a hard link does the same.
bool renameIntoPlace(const FileReplacement& replacement)
{
    const int folderFd = replacement.folderFd;
    const char* from = replacement.tempName.c_str();
    const char* to = replacement.fileName.c_str();
    if (replacement.kind != ReplacedFile::newFile)
        return renameat(folderFd, from, folderFd, to) == 0;
    if (renameat2(folderFd, from, folderFd, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (linkat(folderFd, from, folderFd, to, 0) != 0) return false;
    unlinkat(folderFd, from, 0);
    return true;
}

}  // namespace

const char* const kTextLineEnd = "\n";

bool beginFileReplacement(const std::string& path, FileReplacement& replacement, ReplacedFile kind,
                          const std::string& likeFile)
{
    replacement = FileReplacement{};
    replacement.kind = kind;
    replacement.targetPath = kind == ReplacedFile::level ? followLinks(path) : path;
    replacement.folderPath = folderOf(replacement.targetPath);
    replacement.fileName = fileNameOf(replacement.targetPath);
    if (replacement.fileName.empty()) return false;
    replacement.folderFd = openFolder(replacement.folderPath);
    if (replacement.folderFd < 0) return false;

    int targetFd = -1;
    if (!inspectTarget(replacement, likeFile, targetFd)) {
        closeFolder(replacement);
        return false;
    }
    struct stat status;
    if (targetFd >= 0 && fstat(targetFd, &status) == 0 && !S_ISREG(status.st_mode)) {
        return writeInPlace(replacement, targetFd);
    }
    // A new file's name was never saved to, so nothing of it can be stale.
    if (kind != ReplacedFile::newFile) {
        removeStaleTemporaryFiles(replacement.folderFd, temporaryFilePrefix(replacement.fileName));
    }
    if (createTemporaryFile(replacement)) {
        if (targetFd >= 0) close(targetFd);
        return true;
    }
    // A folder that refuses new files but holds a writable level: the file
    // is written in place, as a plain write would, without the guarantee.
    if (targetFd >= 0 && (errno == EACCES || errno == EPERM)) {
        return writeInPlace(replacement, targetFd);
    }
    if (targetFd >= 0) close(targetFd);
    closeFolder(replacement);
    return false;
}

bool finishFileReplacement(FileReplacement& replacement, bool contentsWritten)
{
    if (replacement.tempName.empty()) return finishInPlace(replacement, contentsWritten);

    const int fd = replacement.syncFd;
    if (!contentsWritten) {
        discardTemporaryFile(replacement);
        return false;
    }
    // The owner is kept where the saver's rights allow (root, or a file of
    // one's own); otherwise the saver owns the new file, as with any new file.
    if (replacement.keepOwner) {
        [[maybe_unused]] const int ignored = fchown(fd, replacement.ownerId, replacement.groupId);
    }
    if (!setMode(fd, replacement.mode) || fsync(fd) != 0) {
        discardTemporaryFile(replacement);
        return false;
    }
    replacement.syncFd = -1;
    if (close(fd) != 0 || !renameIntoPlace(replacement)) {
        replacement.nameTaken = errno == EEXIST && replacement.kind == ReplacedFile::newFile;
        discardTemporaryFile(replacement);
        return false;
    }
    fsync(replacement.folderFd);  // fails harmlessly where only searching was allowed
    closeFolder(replacement);
    return true;
}
