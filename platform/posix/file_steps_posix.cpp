// The steps of a file replacement on POSIX systems. Every name is used
// relative to a descriptor of the target's folder, so a path as long as the
// system allows still saves, and nothing done to the folder's path during a
// save can redirect it. Locks are flock locks on descriptors: the system
// drops them with the process, so a killed save leaves no lock behind, and
// no lock file is ever made.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_steps.h"
#include "platform/path_names.h"
#include "platform/posix/file_attributes.h"
#include "platform/posix/held_files.h"
#include "platform/posix/no_replace_rename.h"

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit
constexpr mode_t kUserOnlyMode = 0600;
constexpr mode_t kAnyWriteBit = 0222;
// How long a save waits for another save of the same level to let go of
// the lock (a save takes milliseconds; one stuck far longer, on a hung
// network disk say, makes this one fail into a recovery copy).
constexpr long kLockPollNanoseconds = 10 * 1000 * 1000;
constexpr int kLockPolls = 2000;
// Opens that never wait and never follow a link in the last component.
constexpr int kPlainOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int descriptor(SystemHandle handle)
{
    return static_cast<int>(handle);
}

// A folder that may only be searched is named where the system can't hold
// it open (sys::openSearchOnlyFolder): each name in it is then used by the
// folder's path, and the folder itself by AT_FDCWD, which no close reaches.
constexpr SystemHandle kFolderByName = AT_FDCWD;

// `name` in the target's folder as the *at calls take it beside the
// folder's descriptor: as it is, or the folder's path and it.
std::string inFolder(const FileReplacement& replacement, const std::string& name)
{
    if (replacement.folderHandle != kFolderByName) return name;
    return replacement.folderPath + "/" + name;
}

// The target's folder as a stat sees it.
bool folderStatus(const FileReplacement& replacement, struct stat& folder)
{
    if (replacement.folderHandle != kFolderByName) {
        return fstat(descriptor(replacement.folderHandle), &folder) == 0;
    }
    return stat(replacement.folderPath.c_str(), &folder) == 0;
}

// The rule the kernel applies to links in shared folders
// (fs.protected_symlinks), applied here on every hop since the editor
// follows a level's links itself: in a sticky folder that anyone may write
// to, only a link of the user's or of the folder's owner is followed, so no
// other user can point a save at a file of the user's.
bool trustedInFolder(const struct stat& folder, uid_t owner)
{
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || owner == geteuid() || owner == folder.st_uid;
}

bool mayFollowLink(const std::string& linkPath, const struct stat& link)
{
    struct stat folder;
    if (stat(folderOf(linkPath).c_str(), &folder) != 0) return false;
    return trustedInFolder(folder, link.st_uid);
}

// An exclusive lock, waited for while polls are left (shared by every try of
// one save, so the whole wait stays bounded); errno is EWOULDBLOCK if
// another holder kept it all that time.
bool waitForLock(int fd, int& pollsLeft)
{
    for (; pollsLeft > 0; --pollsLeft) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        const timespec pause{0, kLockPollNanoseconds};
        nanosleep(&pause, nullptr);
    }
    errno = EWOULDBLOCK;
    return false;
}

// True if `name` in the folder is still the file open on `fd`.
bool nameHolds(int folderFd, const std::string& name, int fd)
{
    struct stat named;
    struct stat opened;
    return fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fd, &opened) == 0 && sys::sameFile(named, opened);
}

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A file open on `fd`, as a path the stream opens: the very file through
// /proc; where /proc isn't there, its name in the folder, which only this
// save uses while it holds the file.
std::string streamNameOf(const FileReplacement& replacement, int fd, const std::string& name)
{
    const std::string held = sys::pathOfHeldFile(fd);
    return held.empty() ? replacement.folderPath + "/" + name : held;
}

FileProperties propertiesOf(int fd, const struct stat& status)
{
    FileProperties properties;
    properties.mode = status.st_mode & 07777;
    properties.hasOwner = true;
    properties.ownerId = status.st_uid;
    properties.groupId = status.st_gid;
    sys::readAttributes(fd, properties);
    return properties;
}

// Gives the file the kept owner and group where they differ from its own.
// Only root may give a file away, and a user only groups of their own.
bool giveOwner(int fd, const FileProperties& properties, bool& groupGiven)
{
    struct stat status;
    if (fstat(fd, &status) != 0) return false;
    groupGiven = status.st_gid == properties.groupId;
    if (status.st_uid == properties.ownerId && groupGiven) return true;
    if (fchown(fd, properties.ownerId, properties.groupId) == 0) {
        groupGiven = true;
        return true;
    }
    if (fchown(fd, static_cast<uid_t>(-1), properties.groupId) == 0) groupGiven = true;
    return false;
}

// A file system that keeps no permission bits (a FAT disk, some network
// mounts) refuses to set them, and still takes the level.
bool setMode(int fd, mode_t mode)
{
    if (fchmod(fd, mode) == 0) return true;
    return errno == ENOSYS || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EPERM;
}

// An earlier save's temporary file, if no running save holds it: a running
// save holds a lock on its own temporary file from its creation on.
void removeIfStale(int folderFd, const char* name)
{
    struct stat named;
    if (fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) {
        return;
    }
    int fd = openat(folderFd, name, O_RDONLY | kPlainOpen);
    if (fd < 0) fd = openat(folderFd, name, O_WRONLY | kPlainOpen);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && nameHolds(folderFd, name, fd)) {
        unlinkat(folderFd, name, 0);
    }
    close(fd);
}

}  // namespace

bool sys::resolveLevelPath(const std::string& path, std::string& resolved)
{
    resolved = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status;
        if (lstat(resolved.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        if (!mayFollowLink(resolved, status)) return false;
        std::vector<char> target(static_cast<std::size_t>(status.st_size) + 256);
        const ssize_t length = readlink(resolved.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return false;
        const std::string link(target.data(), static_cast<std::size_t>(length));
        resolved = link[0] == '/' ? link : folderOf(resolved) + "/" + link;
    }
    return false;  // a loop of links
}

// Read access lets the folder be synced; search access alone still saves.
bool sys::openFolder(FileReplacement& replacement)
{
    const char* folder = replacement.folderPath.c_str();
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fd = openSearchOnlyFolder(folder);
    replacement.folderHandle = fd;
    if (fd >= 0) return true;
    // A folder that refuses a descriptor but is there is named instead.
    if (errno != EACCES) return false;
    struct stat status;
    if (stat(folder, &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    replacement.folderHandle = kFolderByName;
    return true;
}

void sys::closeFolder(FileReplacement& replacement)
{
    if (replacement.folderHandle == kFolderByName) replacement.folderHandle = kNoHandle;
    closeFile(replacement.folderHandle);
}

namespace {

enum class LockTry {
    held,     // or nothing there to carry it
    changed,  // the level appeared, went or was replaced while this save waited
    failed,   // held by another save all the time this one may wait
};

// A lock taken on `fd`, kept if `stillSame` holds once it is taken. A file
// system without locks still saves, unlocked.
LockTry holdIfSame(FileReplacement& replacement, int fd, int& pollsLeft,
                   bool (*stillSame)(const FileReplacement&, int))
{
    if (!waitForLock(fd, pollsLeft)) {
        const bool heldByAnother = errno == EWOULDBLOCK;
        close(fd);
        return heldByAnother ? LockTry::failed : LockTry::held;
    }
    if (!stillSame(replacement, fd)) {
        close(fd);
        return LockTry::changed;
    }
    replacement.lockHandle = fd;
    return LockTry::held;
}

bool levelStillLocked(const FileReplacement& replacement, int fd)
{
    return nameHolds(descriptor(replacement.folderHandle),
                     inFolder(replacement, replacement.fileName), fd);
}

bool levelStillMissing(const FileReplacement& replacement, int)
{
    struct stat named;
    return fstatat(descriptor(replacement.folderHandle),
                   inFolder(replacement, replacement.fileName).c_str(), &named,
                   AT_SYMLINK_NOFOLLOW) != 0 &&
           errno == ENOENT;
}

// An existing level is locked on the file itself: every save replacing it
// or writing into it holds that lock, so one writing in place and one
// renaming over it exclude each other. A missing level is locked on its
// folder, the one thing every save creating it shares. A new level in a
// folder that may only be searched can't be locked at all: such a folder
// can't be opened to lock, and there is no file yet.
LockTry tryLock(FileReplacement& replacement, int& pollsLeft)
{
    const int folderFd = descriptor(replacement.folderHandle);
    const std::string level = inFolder(replacement, replacement.fileName);
    const char* name = level.c_str();
    struct stat named;
    if (fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(named.st_mode)) return LockTry::held;  // refused when looked at
        int fd = openat(folderFd, name, O_RDONLY | kPlainOpen);
        if (fd < 0) fd = openat(folderFd, name, O_WRONLY | kPlainOpen);
        if (fd < 0) return errno == ENOENT ? LockTry::changed : LockTry::held;
        return holdIfSame(replacement, fd, pollsLeft, levelStillLocked);
    }
    if (errno != ENOENT) return LockTry::held;  // refused when looked at
    const int fd =
        openat(folderFd, inFolder(replacement, ".").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LockTry::held;
    return holdIfSame(replacement, fd, pollsLeft, levelStillMissing);
}

}  // namespace

sys::LockResult sys::lockTarget(FileReplacement& replacement)
{
    int pollsLeft = kLockPolls;
    while (pollsLeft > 0) {
        switch (tryLock(replacement, pollsLeft)) {
        case LockTry::held: return sys::LockResult::held;
        case LockTry::failed: return sys::LockResult::failed;
        case LockTry::changed: --pollsLeft; break;
        }
    }
    return sys::LockResult::failed;
}

void sys::unlockTarget(FileReplacement& replacement)
{
    closeFile(replacement.lockHandle);  // closing the last descriptor lets go
}

// Only a regular file is written: a FIFO, a device or a socket is never
// opened for writing, and the open can't wait (O_NONBLOCK) or follow a link
// put there since the path was resolved.
sys::TargetState sys::inspectLevel(FileReplacement& replacement, std::uint64_t& size)
{
    const int folderFd = descriptor(replacement.folderHandle);
    const std::string level = inFolder(replacement, replacement.fileName);
    const char* name = level.c_str();
    struct stat named;
    if (fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
        replacement.properties = FileProperties{};
        replacement.properties.mode = newFileMode();
        return errno == ENOENT ? sys::TargetState::absent : sys::TargetState::refused;
    }
    // A file without any write bit is never replaced, not even by root,
    // whose writes its mode doesn't bar.
    if (!S_ISREG(named.st_mode) || (named.st_mode & kAnyWriteBit) == 0) {
        return sys::TargetState::refused;
    }
    // The kernel's rule for regular files in shared folders
    // (fs.protected_regular), as for links: in a sticky folder anyone may
    // write to, a file another user put under the level's name is not
    // written into, so no one can catch the work by planting a file there.
    struct stat folder;
    if (!folderStatus(replacement, folder) || !trustedInFolder(folder, named.st_uid)) {
        return sys::TargetState::refused;
    }
    // Opened for writing exactly as a plain write would open it: a file that
    // refuses that is never replaced, since a rename would go around its
    // protection.
    const int fd = openat(folderFd, name, O_WRONLY | kPlainOpen);
    if (fd < 0) return sys::TargetState::refused;
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !sys::sameFile(named, opened)) {
        close(fd);
        return sys::TargetState::refused;
    }
    replacement.targetHandle = fd;
    replacement.properties = propertiesOf(fd, opened);
    size = static_cast<std::uint64_t>(opened.st_size);
    return sys::TargetState::present;
}

sys::TargetState sys::inspectOwnFile(FileReplacement& replacement)
{
    struct stat status;
    if (fstatat(descriptor(replacement.folderHandle),
                inFolder(replacement, replacement.fileName).c_str(), &status,
                AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? sys::TargetState::absent : sys::TargetState::refused;
    }
    return S_ISDIR(status.st_mode) ? sys::TargetState::refused : sys::TargetState::present;
}

sys::TargetState sys::inspectNewFile(FileReplacement& replacement)
{
    struct stat status;
    if (fstatat(descriptor(replacement.folderHandle),
                inFolder(replacement, replacement.fileName).c_str(), &status,
                AT_SYMLINK_NOFOLLOW) == 0) {
        replacement.nameTaken = true;
        return sys::TargetState::refused;
    }
    return errno == ENOENT ? sys::TargetState::absent : sys::TargetState::refused;
}

bool sys::readFileProperties(const std::string& likeFile, FileProperties& properties)
{
    const int fd = open(likeFile.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status;
    if (fd < 0) {
        // Without reading it, its attributes are unknown: only owner and mode.
        if (stat(likeFile.c_str(), &status) != 0) return false;
        properties = FileProperties{};
        properties.mode = status.st_mode & 07777;
        properties.hasOwner = true;
        properties.ownerId = status.st_uid;
        properties.groupId = status.st_gid;
        return true;
    }
    const bool found = fstat(fd, &status) == 0;
    if (found) properties = propertiesOf(fd, status);
    close(fd);
    return found;
}

FileProperties sys::userOnlyProperties()
{
    FileProperties properties;
    properties.mode = kUserOnlyMode;
    return properties;
}

// Earlier saves that were killed half-way leave their temporary file behind;
// each save removes those of its own target.
void sys::removeStaleTemporaryFiles(const FileReplacement& replacement, const std::string& prefix)
{
    const int folderFd = descriptor(replacement.folderHandle);
    // A folder known by its name only can't be read either: nothing found.
    if (replacement.folderHandle == kFolderByName) return;
    const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* directory = fdopendir(listFd);
    if (directory == nullptr) {
        close(listFd);
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + kTemporarySuffixLength &&
            name.compare(0, prefix.size(), prefix) == 0) {
            removeIfStale(folderFd, entry->d_name);
        }
    }
    closedir(directory);
}

// Exclusively, so that it never opens anything already there; then locked,
// as a running save's. A clean-up that reached it between the two has
// removed the name: another name is tried then.
FileResult sys::createTemporaryFile(FileReplacement& replacement, const std::string& name)
{
    const int folderFd = descriptor(replacement.folderHandle);
    const std::string created = inFolder(replacement, name);
    const int fd =
        openat(folderFd, created.c_str(), O_RDWR | O_CREAT | O_EXCL | kPlainOpen, kUserOnlyMode);
    if (fd < 0) {
        if (errno == EEXIST) return FileResult::nameTaken;
        replacement.folderRefusesNewFiles = errno == EACCES || errno == EPERM;
        return FileResult::failed;
    }
    const bool lockedByOther = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (lockedByOther || !nameHolds(folderFd, created, fd)) {
        if (nameHolds(folderFd, created, fd)) unlinkat(folderFd, created.c_str(), 0);
        close(fd);
        return FileResult::nameTaken;
    }
    replacement.tempName = name;
    replacement.fileHandle = fd;
    // The stream reopens the very file the descriptor holds where /proc
    // lets it, so nothing done to the name in between can redirect it.
    replacement.streamPath = streamNameOf(replacement, fd, name);
    return FileResult::done;
}

// Where the saver may not give the new file the level's owner or group, or
// an attribute that says who may use it, the level can't be replaced
// without changing who may use it. A NAME~ copy is still made, but what the
// level's group may do is not given to the saver's group instead.
sys::Giving sys::giveOwnerAndAttributes(FileReplacement& replacement)
{
    const int fd = descriptor(replacement.fileHandle);
    FileProperties& properties = replacement.properties;
    const bool level = replacement.kind == ReplacedFile::level;
    if (properties.attributeUnreadable)
        return level ? sys::Giving::notGivable : sys::Giving::failed;
    bool groupGiven = true;
    if (properties.hasOwner && !giveOwner(fd, properties, groupGiven)) {
        if (level) return sys::Giving::notGivable;
        if (!groupGiven) properties.mode &= ~static_cast<unsigned>(S_IRWXG);
    }
    if (!giveAttributes(fd, properties))
        return level ? sys::Giving::notGivable : sys::Giving::failed;
    if (properties.hasOwner && !dropInheritedAcl(fd, properties)) {
        return level ? sys::Giving::notGivable : sys::Giving::failed;
    }
    return sys::Giving::given;
}

bool sys::applyMode(FileReplacement& replacement)
{
    return setMode(descriptor(replacement.fileHandle), replacement.properties.mode);
}

void sys::writeIntoTarget(FileReplacement& replacement)
{
    replacement.fileHandle = replacement.targetHandle;
    replacement.streamPath =
        streamNameOf(replacement, descriptor(replacement.fileHandle), replacement.fileName);
}

bool sys::syncFile(SystemHandle file)
{
    return fsync(descriptor(file)) == 0 || errno == EINVAL;
}

bool sys::closeFile(SystemHandle& file)
{
    if (file == kNoHandle) return true;
    const bool closed = close(descriptor(file)) == 0;
    file = kNoHandle;
    return closed;
}

namespace {

FileResult renamed(bool done)
{
    if (done) return FileResult::done;
    return errno == EEXIST ? FileResult::nameTaken : FileResult::failed;
}

}  // namespace

// The file stays open, and so locked, until it has its name, and after:
// the lock goes with the file, so a working copy stays locked as its
// running editor's. A recovery copy never replaces anything.
FileResult sys::moveIntoPlace(FileReplacement& replacement)
{
    const int folderFd = descriptor(replacement.folderHandle);
    const std::string fromName = inFolder(replacement, replacement.tempName);
    const std::string toName = inFolder(replacement, replacement.fileName);
    const char* from = fromName.c_str();
    const char* to = toName.c_str();
    if (replacement.kind == ReplacedFile::newFile) {
        return renamed(renameWithoutReplacingAt(folderFd, from, folderFd, to) == 0);
    }
    return renamed(renameat(folderFd, from, folderFd, to) == 0);
}

FileResult sys::renameWithoutReplacing(const std::string& from, const std::string& to)
{
    return renamed(renameWithoutReplacingAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0);
}

void sys::syncFolder(const FileReplacement& replacement)
{
    fsync(
        descriptor(replacement.folderHandle));  // fails harmlessly where only searching was allowed
}

// The name goes first, while the file is still held, so no clean-up of
// another save ever takes this one for a stale file.
void sys::discardTemporaryFile(FileReplacement& replacement)
{
    unlinkat(descriptor(replacement.folderHandle),
             inFolder(replacement, replacement.tempName).c_str(), 0);
    closeFile(replacement.fileHandle);
}
