// Replacing a file without ever leaving it damaged: the new contents go to a
// fresh temporary file in the target's folder, which is synced and renamed
// over the target only once it is complete. A save of a level holds a lock
// that every other save of that level waits for, from the moment it looks
// at the file on disk until the file is replaced.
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

// Checks the target can be written and prepares the file to write. Returns
// false, having created nothing and holding nothing, if the save can't be
// made. A level's lock is held until finishFileReplacement: on the level
// file while there is one, on its folder while there is none, so while it
// is held, the same process must not begin that level again (it would wait
// for itself, then fail). NAME~ copies, recovery copies and working copies
// take no lock. For an ownCopy, `likeFile` names the file whose owner, mode
// and attributes the copy takes.
bool beginFileReplacement(const std::string& path, FileReplacement& replacement,
                          ReplacedFile kind = ReplacedFile::level,
                          const std::string& likeFile = std::string());

// Puts the written contents in place if writing succeeded, or throws them
// away, and lets go of everything the replacement held. Returns true only
// if the target now holds the new contents.
// With `heldFile`, the new file, once in place, stays open and locked as a
// running save's file, in `*heldFile`, where the system can carry the lock
// over the rename (kNoHandle where it can't), until the caller closes it.
bool finishFileReplacement(FileReplacement& replacement, bool contentsWritten,
                           SystemHandle* heldFile = nullptr);

// Lets go of a handle finishFileReplacement left held.
void closeHeldFile(SystemHandle& heldFile);

// Makes the file's name durable: syncs the folder it is in, where the
// system needs that (a working copy's newest version, once no other
// follows it soon).
void syncFileName(const std::string& path);
