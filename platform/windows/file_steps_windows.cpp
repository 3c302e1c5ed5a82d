// The steps of a file replacement on Windows. Every name is opened by its
// UTF-16 form with the long-path prefix, so paths beyond MAX_PATH save too,
// and by its full path, so no folder handle is needed. The temporary file
// is held open, without letting anyone delete or rename it, until it is put
// in place, so nothing can swap it for another file meanwhile, and no
// clean-up of another save takes it for a stale one.
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/file_steps.h"
#include "platform/path_names.h"
#include "platform/windows/system_handle.h"
#include "platform/windows/windows_path.h"

namespace {

// The attributes a file keeps over a save: all that can be set, the
// read-only one aside (a read-only level is never replaced).
constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

// Everyone may go on reading and writing a level the editor looks at.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// How long a save waits for another save of the same level to let go of
// the lock; one stuck far longer makes this one fail into a recovery copy.
constexpr DWORD kLockPatienceMilliseconds = 20 * 1000;
// How many fresh names the lock file is given to be taken away under.
constexpr int kTemporaryNameTries = 100;
// How often a save waiting for that lock tries it again.
constexpr DWORD kLockRetryMilliseconds = 5;

// How long a rename refused by an open handle on its target is tried
// again, and how often.
constexpr ULONGLONG kRefusedMovePatienceMilliseconds = 2000;
constexpr DWORD kRefusedMoveRetryMilliseconds = 5;

// The level's access list, kept among its attributes under these names.
constexpr const char* kAccessList = "access list";
constexpr const char* kProtectedAccessList = "protected access list";

std::wstring inFolder(const FileReplacement& replacement, const std::string& name)
{
    return extendedPath(replacement.folderPath + "\\" + name);
}

// Upper case, as Windows compares file names.
std::wstring caseFolded(std::wstring name)
{
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

// The volume and the index of an open file: the same for every path that
// leads to it.
bool identityOf(HANDLE file, std::wstring& identity)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) return false;
    wchar_t text[40];
    std::swprintf(text, sizeof text / sizeof text[0], L"%08lx:%08lx%08lx",
                  static_cast<unsigned long>(information.dwVolumeSerialNumber),
                  static_cast<unsigned long>(information.nFileIndexHigh),
                  static_cast<unsigned long>(information.nFileIndexLow));
    identity = text;
    return true;
}

// The identity of the file or folder at `path`. Opened for nothing but
// that, so even a file another program holds without sharing it is
// identified.
bool identify(const std::wstring& path, std::wstring& identity)
{
    const HANDLE file =
        CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = identityOf(file, identity);
    CloseHandle(file);
    return known;
}

// The path without its long-path prefix where it fits without one: Wine
// makes no short name long in a prefixed path, and finds even a missing
// file there (it gives the path back as it was).
std::wstring withoutPrefixWhereItFits(const std::wstring& path)
{
    const std::wstring prefix = L"\\\\?\\";
    const bool onADrive = path.size() > 6 && path.compare(0, 4, prefix) == 0 && path[5] == L':';
    return onADrive && path.size() - prefix.size() < MAX_PATH ? path.substr(prefix.size()) : path;
}

// The level's name as every editor of it spells it: long, not its short
// (8.3) form, and case-folded. Its folder may be spelled any way (a drive
// letter, a subst drive, a junction): it is the same folder.
std::wstring lockedName(const FileReplacement& replacement)
{
    const std::wstring given = extendedPath(replacement.targetPath);
    const std::wstring asked = withoutPrefixWhereItFits(given);
    std::wstring longName(32768, L'\0');
    const DWORD length =
        GetLongPathNameW(asked.c_str(), longName.data(), static_cast<DWORD>(longName.size()));
    longName.resize(length > 0 && length < longName.size() ? length : 0);
    const std::wstring& path = longName.empty() ? given : longName;
    return caseFolded(path.substr(path.find_last_of(L'\\') + 1));
}

// The lock file of a level: beside it, named after its long, case-folded
// name among the names of the editor's own temporary files there (whose
// random part is never "lock"). It exists only while a save holds it.
std::string lockFileName(const FileReplacement& replacement)
{
    return temporaryFilePrefix(utf8FromWide(lockedName(replacement))) + "lock";
}

// A file is opened for writing to carry an exclusive lock, though nothing
// is written: Wine gives a file opened only for reading a shared lock on
// the Unix side, which a Wine server of another session doesn't wait for.
constexpr DWORD kLockingAccess = GENERIC_READ | GENERIC_WRITE;

// Opens the lock file, made anew where there is none: created exclusively,
// so that nothing planted there (a link) is followed into being; an
// existing one is opened, never written. INVALID_HANDLE_VALUE with
// ERROR_ACCESS_DENIED where none is there and none can be made.
HANDLE openLockFile(const std::wstring& path)
{
    const HANDLE made = CreateFileW(path.c_str(), kLockingAccess, kShareAll, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (made != INVALID_HANDLE_VALUE) return made;
    const DWORD refusal = GetLastError();
    const HANDLE opened = CreateFileW(path.c_str(), kLockingAccess, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened != INVALID_HANDLE_VALUE) return opened;
    const DWORD error = GetLastError();
    const bool noneThere = error == ERROR_FILE_NOT_FOUND;
    SetLastError(noneThere && refusal == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : error);
    return INVALID_HANDLE_VALUE;
}

// Every save locks the same byte of the lock file, far beyond where any
// file has data, so that the lock never stands in the way of a read or a
// write of a file (the level itself, where it carries the lock).
constexpr DWORD kLockedByteHigh = 0x40000000;

OVERLAPPED lockedByte()
{
    OVERLAPPED where{};
    where.OffsetHigh = kLockedByteHigh;
    return where;
}

bool tryLock(HANDLE file)
{
    OVERLAPPED where = lockedByte();
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where) !=
           0;
}

void letGoOf(HANDLE file)
{
    OVERLAPPED where = lockedByte();
    UnlockFileEx(file, 0, 1, 0, &where);
    CloseHandle(file);
}

// Whether `file` is still the file at `path`: a lock file its last holder
// took away from there, while this save waited for it, locks nothing.
bool isStillAt(HANDLE file, const std::wstring& path)
{
    std::wstring held, there;
    return identityOf(file, held) && identify(path, there) && held == there;
}

bool isEmpty(HANDLE file)
{
    LARGE_INTEGER length;
    return GetFileSizeEx(file, &length) && length.QuadPart == 0;
}

// The holder takes the lock file away before it lets go: renamed first, to
// a temporary file's name of the level (which a later save clears away if
// this one is killed meanwhile), so that from the moment the lock is free
// nothing at the lock file's name is what it locked, and then removed. A
// save that waited for it finds that and locks the new one. Only an empty
// file of the editor's own is taken away; one that can't be stays, as
// good a lock as any.
void takeAwayLockFile(FileReplacement& replacement, HANDLE file)
{
    const std::wstring path = inFolder(replacement, replacement.lockFile);
    if (!isEmpty(file) || !isStillAt(file, path)) return;
    const std::string prefix = temporaryFilePrefix(replacement.fileName);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::wstring away = inFolder(replacement, prefix + randomTemporarySuffix());
        if (MoveFileExW(path.c_str(), away.c_str(), 0)) {
            DeleteFileW(away.c_str());
            return;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return;
    }
}

enum class LockTry { held, busy, noLockFile, failed };

// One try at the lock of a level, on its lock file, or, in a folder that
// takes no new file, on the level itself. Held only if what was locked is
// still there, under the name it was locked by.
LockTry tryLockOnce(FileReplacement& replacement, const std::string& name)
{
    const std::wstring path = inFolder(replacement, name);
    const HANDLE file = openLockFile(path);
    if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_ACCESS_DENIED) return LockTry::noLockFile;
        return GetLastError() == ERROR_PATH_NOT_FOUND ? LockTry::failed : LockTry::busy;
    }
    if (!tryLock(file)) {
        CloseHandle(file);
        return LockTry::busy;
    }
    if (!isStillAt(file, path) || lockFileName(replacement) != name) {
        letGoOf(file);
        return LockTry::busy;
    }
    replacement.lockHandle = systemHandle(file);
    replacement.lockFile = name;
    return LockTry::held;
}

// In a folder that takes no new file, the level itself carries the lock,
// at the same far byte: the save writes it in place, never renames it.
LockTry tryLockTheLevel(FileReplacement& replacement)
{
    const std::wstring path = extendedPath(replacement.targetPath);
    const HANDLE file =
        CreateFileW(path.c_str(), kLockingAccess, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LockTry::noLockFile;
    if (!tryLock(file)) {
        CloseHandle(file);
        return LockTry::busy;
    }
    if (!isStillAt(file, path)) {
        letGoOf(file);
        return LockTry::busy;
    }
    replacement.lockHandle = systemHandle(file);
    return LockTry::held;
}

// Keeps the access list of a file's security descriptor. Its entries
// inherited from the folder come to the new file anyway; a list that
// inherits nothing (protected) stays so.
void copyAccessList(PACL list, PSECURITY_DESCRIPTOR descriptor, FileProperties& properties)
{
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (list != nullptr && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        const bool isProtected = (control & SE_DACL_PROTECTED) != 0;
        properties.attributes.emplace_back(
            isProtected ? kProtectedAccessList : kAccessList,
            std::string(reinterpret_cast<const char*>(list), list->AclSize));
    }
    LocalFree(descriptor);
}

void readAccessList(HANDLE file, FileProperties& properties)
{
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                        nullptr, &descriptor) == ERROR_SUCCESS) {
        copyAccessList(list, descriptor, properties);
    }
}

void readAccessListOf(const std::string& path, FileProperties& properties)
{
    std::wstring name = extendedPath(path);
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &list, nullptr, &descriptor) == ERROR_SUCCESS) {
        copyAccessList(list, descriptor, properties);
    }
}

}  // namespace

// Symbolic links are not followed: a save replaces the name it was given.
bool sys::resolveLevelPath(const std::string& path, std::string& resolved)
{
    resolved = path;
    return true;
}

bool sys::openFolder(FileReplacement&)
{
    return true;
}

void sys::closeFolder(FileReplacement&) {}

// A byte-range lock on a file beside the level, which every save of it
// takes: the file system keeps it, so editors in other sessions and on
// other machines (a network share honours such locks) meet in it, and the
// system lets go of it when its holder ends, even one killed half-way.
// The level itself can't carry it: a file held open can't be renamed over.
sys::LockResult sys::lockTarget(FileReplacement& replacement)
{
    const ULONGLONG deadline = GetTickCount64() + kLockPatienceMilliseconds;
    bool levelCarries = false;
    for (;;) {
        const LockTry tried = levelCarries ? tryLockTheLevel(replacement)
                                           : tryLockOnce(replacement, lockFileName(replacement));
        if (tried == LockTry::held) return sys::LockResult::held;
        // No file can be made here: neither can the level, if it is missing.
        if (tried == LockTry::noLockFile && levelCarries) return sys::LockResult::held;
        if (tried == LockTry::noLockFile) levelCarries = true;
        if (tried == LockTry::failed) return sys::LockResult::held;  // the save fails anyway
        if (tried == LockTry::busy) {
            if (GetTickCount64() >= deadline) return sys::LockResult::failed;
            Sleep(kLockRetryMilliseconds);
        }
    }
}

void sys::unlockTarget(FileReplacement& replacement)
{
    if (replacement.lockHandle == kNoHandle) return;
    const HANDLE file = handleOf(replacement.lockHandle);
    if (!replacement.lockFile.empty()) takeAwayLockFile(replacement, file);
    letGoOf(file);
    replacement.lockHandle = kNoHandle;
    replacement.lockFile.clear();
}

// A read-only level is never replaced (a rename would go around its
// protection), nor a folder or anything but a file on a disk; an existing
// level must take the same open a plain write would make, which tells
// whether another program holds it so that it can't be written.
sys::TargetState sys::inspectLevel(FileReplacement& replacement, std::uint64_t& size)
{
    replacement.properties = FileProperties{};
    const std::wstring target = extendedPath(replacement.targetPath);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? sys::TargetState::absent
                                                      : sys::TargetState::refused;
    }
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return sys::TargetState::refused;
    }
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return sys::TargetState::refused;
    LARGE_INTEGER length;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length)) {
        CloseHandle(file);
        return sys::TargetState::refused;
    }
    replacement.targetHandle = systemHandle(file);
    replacement.properties.mode = attributes & kCarriedAttributes;
    readAccessList(file, replacement.properties);
    size = static_cast<std::uint64_t>(length.QuadPart);
    return sys::TargetState::present;
}

// A name the editor gives: whatever is there (a file, a planted link) is
// replaced by the rename itself.
sys::TargetState sys::inspectOwnFile(FileReplacement& replacement)
{
    const DWORD attributes = GetFileAttributesW(extendedPath(replacement.targetPath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return sys::TargetState::absent;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? sys::TargetState::refused
                                                        : sys::TargetState::present;
}

sys::TargetState sys::inspectNewFile(FileReplacement& replacement)
{
    if (GetFileAttributesW(extendedPath(replacement.targetPath).c_str()) !=
        INVALID_FILE_ATTRIBUTES) {
        replacement.nameTaken = true;
        return sys::TargetState::refused;
    }
    return GetLastError() == ERROR_FILE_NOT_FOUND ? sys::TargetState::absent
                                                  : sys::TargetState::refused;
}

bool sys::readFileProperties(const std::string& likeFile, FileProperties& properties)
{
    const DWORD model = GetFileAttributesW(extendedPath(likeFile).c_str());
    if (model == INVALID_FILE_ATTRIBUTES) return false;
    properties = FileProperties{};
    properties.mode = model & kCarriedAttributes;
    readAccessListOf(likeFile, properties);
    return true;
}

// A recovery copy: its folder is the user's own, so only the user may read
// it as the folder's permissions stand.
FileProperties sys::userOnlyProperties()
{
    return FileProperties{};
}

// Earlier saves that were killed half-way leave their temporary file behind;
// each save removes those of its own target (files only, never a link). A
// running save's can't be deleted while it holds it.
void sys::removeStaleTemporaryFiles(const FileReplacement& replacement, const std::string& prefix)
{
    const std::wstring widePrefix = wideFromUtf8(prefix);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(inFolder(replacement, prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if (name.size() == widePrefix.size() + kTemporarySuffixLength &&
            name.compare(0, widePrefix.size(), widePrefix) == 0 &&
            (found.dwFileAttributes & notAFile) == 0) {
            DeleteFileW(inFolder(replacement, utf8FromWide(name)).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// CREATE_NEW never opens a file or link already there; the stream then
// opens the file by name beside the handle.
FileResult sys::createTemporaryFile(FileReplacement& replacement, const std::string& name)
{
    const HANDLE file = CreateFileW(inFolder(replacement, name).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            return FileResult::nameTaken;
        }
        replacement.folderRefusesNewFiles = error == ERROR_ACCESS_DENIED;
        return FileResult::failed;
    }
    replacement.tempName = name;
    replacement.fileHandle = systemHandle(file);
    replacement.streamPath = replacement.folderPath + "\\" + name;
    return FileResult::done;
}

// The new file gets the level's access list where the system lets it be
// set, else the one it inherits from its folder, as any new file there.
sys::Giving sys::giveOwnerAndAttributes(FileReplacement& replacement)
{
    for (const auto& [name, value] : replacement.properties.attributes) {
        const bool isProtected = name == kProtectedAccessList;
        if (!isProtected && name != kAccessList) continue;
        // Aligned as an ACL must be.
        std::vector<DWORD> list((value.size() + sizeof(DWORD) - 1) / sizeof(DWORD));
        std::memcpy(list.data(), value.data(), value.size());
        const SECURITY_INFORMATION what =
            DACL_SECURITY_INFORMATION | (isProtected ? PROTECTED_DACL_SECURITY_INFORMATION
                                                     : UNPROTECTED_DACL_SECURITY_INFORMATION);
        SetSecurityInfo(handleOf(replacement.fileHandle), SE_FILE_OBJECT, what, nullptr, nullptr,
                        reinterpret_cast<PACL>(list.data()), nullptr);
    }
    return sys::Giving::given;
}

// Only attributes that differ are set: a new file already has the archive
// attribute most levels have, and some file systems (a FAT disk through
// FUSE under Wine) refuse every change of attributes. A hidden level's is
// always set: under Wine a name that starts with a dot, as the temporary
// file's does, looks hidden without being so.
bool sys::applyMode(FileReplacement& replacement)
{
    if (replacement.properties.mode == 0) return true;
    const std::wstring temporary = inFolder(replacement, replacement.tempName);
    const DWORD has = GetFileAttributesW(temporary.c_str());
    const DWORD compared = kCarriedAttributes & ~FILE_ATTRIBUTE_HIDDEN;
    if (has != INVALID_FILE_ATTRIBUTES && (has & compared) == replacement.properties.mode)
        return true;
    return SetFileAttributesW(temporary.c_str(), replacement.properties.mode) != 0;
}

void sys::writeIntoTarget(FileReplacement& replacement)
{
    replacement.fileHandle = replacement.targetHandle;
    replacement.streamPath = replacement.targetPath;
}

bool sys::syncFile(SystemHandle file)
{
    return FlushFileBuffers(handleOf(file)) != 0;
}

bool sys::closeFile(SystemHandle& file)
{
    if (file == kNoHandle) return true;
    const bool closed = CloseHandle(handleOf(file)) != 0;
    file = kNoHandle;
    return closed;
}

// One rename, written through to the disk. The handle goes first, since it
// lets no one (the rename included) delete the file. Where another program
// holds the target open so that it can't be deleted, the rename fails and
// the target stays as it was. Any open handle on the target, even one that
// lets it be deleted, makes the rename fail for as long as it is open, and
// another save of the level opens it for a moment to learn its identity
// (so does an indexer or a virus scanner now and then): such a refusal is
// tried again for a short while. (ReplaceFileW would keep more of the old
// file, but a failed one may leave files of its own in the folder.) A
// recovery copy never replaces anything.
FileResult sys::moveIntoPlace(FileReplacement& replacement)
{
    closeFile(replacement.fileHandle);
    const DWORD replace = replacement.kind == ReplacedFile::newFile ? 0 : MOVEFILE_REPLACE_EXISTING;
    const std::wstring from = inFolder(replacement, replacement.tempName);
    const std::wstring to = extendedPath(replacement.targetPath);
    const ULONGLONG deadline = GetTickCount64() + kRefusedMovePatienceMilliseconds;
    for (;;) {
        if (MoveFileExW(from.c_str(), to.c_str(), replace | MOVEFILE_WRITE_THROUGH)) {
            return FileResult::done;
        }
        const DWORD error = GetLastError();
        const bool refused = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (replace == 0 || !refused || GetTickCount64() >= deadline) {
            const bool taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
            return replacement.kind == ReplacedFile::newFile && taken ? FileResult::nameTaken
                                                                      : FileResult::failed;
        }
        Sleep(kRefusedMoveRetryMilliseconds);
    }
}

FileResult sys::renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (MoveFileExW(extendedPath(from).c_str(), extendedPath(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
        return FileResult::done;
    }
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? FileResult::nameTaken
                                                                       : FileResult::failed;
}

// MOVEFILE_WRITE_THROUGH has already put the new name on the disk.
void sys::syncFolder(const FileReplacement&) {}

void sys::discardTemporaryFile(FileReplacement& replacement)
{
    closeFile(replacement.fileHandle);
    DeleteFileW(inFolder(replacement, replacement.tempName).c_str());
}
