// A file being replaced and what it takes over: the types that the
// replacement's flow (file_replace.h) and each system's steps
// (file_replace_system.h) share.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "save/file_names.h"

// What kind of file is being written, which decides how an existing one is
// treated.
enum class ReplacedFile {
    // A level the user named: symbolic links are followed (in a shared
    // sticky folder only those of the user or the folder's owner), only a
    // regular file is ever written, a file that refuses writing is never
    // replaced, and owner, mode and attributes are kept.
    level,
    // A name the editor gives (NAME~): a link planted there is replaced
    // itself, never written through; owner, mode and attributes come from
    // `likeFile`.
    ownCopy,
    // A name that must not exist yet (a recovery copy, a working copy's
    // first version): nothing is ever replaced, and only the user may read
    // the file.
    newFile,
    // A working copy the editor wrote itself this run: replaced by every
    // later version, a link there replaced itself; only the user may read
    // it. Its folder is synced before the rename, not after: the name it
    // replaces is then durable, and a power cut before the next sync finds
    // that whole version under it. The new name is made durable by the next
    // version, or by syncFileName.
    workingCopy,
};

// A file, folder or lock held open by the system: a descriptor on POSIX
// systems, a HANDLE on Windows.
using SystemHandle = std::intptr_t;
constexpr SystemHandle kNoHandle = -1;

// What a replaced file takes over from the one it replaces: its properties.
struct FileProperties {
    unsigned mode = 0;      // permission bits, or Windows attributes
    bool hasOwner = false;  // where the system gives files an owner and group
    unsigned ownerId = 0;
    unsigned groupId = 0;
    // Named attributes copied as they are: extended attributes and the ACL.
    std::vector<std::pair<std::string, std::string>> attributes;
    bool attributeUnreadable = false;  // one that must be kept couldn't be read
};

struct FileReplacement {
    ReplacedFile kind = ReplacedFile::level;
    std::string targetPath;  // where the contents end up, symbolic links followed
    std::string folderPath;  // the target's folder
    std::string fileName;    // the target's name in that folder
    std::string tempName;    // the temporary file in that folder, empty when writing in place
    std::string streamPath;  // what the caller's stream opens and writes to
    bool targetExisted = false;
    bool nameTaken = false;  // a newFile whose name was already there: try another
    // Written in place over an existing file: its old contents must be kept
    // elsewhere first.
    bool copyOldContentsFirst = false;
    FileProperties properties;
    // Held for the length of the save. The folder stays open so that nothing
    // done to its path meanwhile can redirect the save; the lock is the
    // one every save of the level takes; the target is the existing file,
    // open for writing; the file is the one the stream writes.
    SystemHandle folderHandle = kNoHandle;
    SystemHandle lockHandle = kNoHandle;
    // The name in the folder of the file that carries the lock, where the
    // system locks a file of its own beside the target (Windows).
    std::string lockFile;
    SystemHandle targetHandle = kNoHandle;
    SystemHandle fileHandle = kNoHandle;

    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    FileReplacement& operator=(FileReplacement&&) = default;
    // A replacement cut short, by a failed allocation anywhere in a save,
    // throws its contents away and lets go of everything it held.
    ~FileReplacement();
};
