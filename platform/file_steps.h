// The steps of a file replacement and of the save lock that each system
// takes its own way (platform/posix/file_steps_posix.cpp, platform/windows/,
// platform/stub/). The order they are taken in is written once, in the
// save file (save/save_file.cpp). Every step that fails leaves what it was
// given as it was, so the caller can let go of it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

// What kind of file is being written, which decides how an existing one is
// treated.
enum class ReplacedFile {
    // A level the user named: symbolic links are followed (in a shared
    // sticky folder only those of the user or the folder's owner), only a
    // regular file is ever written, a file that refuses writing is never
    // replaced, and owner, mode and attributes are kept.
    level,
    // The backup (NAME~), a name the editor gives: a link planted there is
    // replaced itself, never written through; owner, mode and attributes
    // come from `likeFile`.
    backup,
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

// Everything a replacement holds and knows, from its beginning to its
// end; private to the save file (save/save_file.h), which takes the steps
// below in their order.
struct FileReplacement {
    ReplacedFile kind = ReplacedFile::level;
    std::string targetPath;  // where the contents end up, symbolic links followed
    std::string folderPath;  // the target's folder
    std::string fileName;    // the target's name in that folder
    std::string tempName;    // the temporary file in that folder, empty when writing in place
    std::string streamPath;  // what the caller's stream opens and writes to
    bool targetExisted = false;
    bool nameTaken = false;              // a newFile whose name was already there: try another
    bool folderRefusesNewFiles = false;  // the temporary file couldn't be made: no permission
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
};

// Each system's own steps, called as sys::NAME by the flow.
namespace sys {

// The file a save of the level `path` writes: where its symbolic links lead.
// False if a link must not be followed (another user's link in a shared
// sticky folder) or leads nowhere a file can be.
bool resolveLevelPath(const std::string& path, std::string& resolved);

// Opens the target's folder into `folderHandle`, where the system uses one.
bool openFolder(FileReplacement& replacement);
void closeFolder(FileReplacement& replacement);

enum class LockResult {
    held,    // in `lockHandle` (or nothing could carry it); held until unlockTarget
    failed,  // another save holds it and did not let go in time
};

// Takes the lock every save of the level takes for the level as it is on
// disk, waiting a while for one that holds it; the name is checked under
// the lock, so what this save looks at next is what the lock covers.
LockResult lockTarget(FileReplacement& replacement);
void unlockTarget(FileReplacement& replacement);

enum class TargetState {
    absent,   // nothing there yet
    present,  // there, and it may be replaced
    refused,  // it must not be replaced (or the name is taken, for a newFile)
};

// A level: only a regular file that takes writing and has a write bit may be
// replaced. A present one is left open for writing in `targetHandle`, its
// size in `size` and what the new file keeps in `replacement.properties`; an
// absent one gets what a new file gets.
TargetState inspectLevel(FileReplacement& replacement, std::uint64_t& size);
// A backup (NAME~), or a working copy: anything but a folder there is
// replaced by the rename.
TargetState inspectOwnFile(FileReplacement& replacement);
// A recovery copy: the name must be free; `nameTaken` says when it isn't.
TargetState inspectNewFile(FileReplacement& replacement);

// What a backup keeps: the owner, mode and attributes of `likeFile`.
bool readFileProperties(const std::string& likeFile, FileProperties& properties);
// What a file that only the user may read gets.
FileProperties userOnlyProperties();

// Removes the temporary files of the target's earlier saves that were
// killed half-way: those that no running save holds.
void removeStaleTemporaryFiles(const FileReplacement& replacement, const std::string& prefix);

// Creates the temporary file exclusively: never opens what is already there.
// Done: `tempName`, `fileHandle` and `streamPath` set, the file held as a
// running save's. Failed with `folderRefusesNewFiles` set where the folder
// takes no new file.
FileResult createTemporaryFile(FileReplacement& replacement, const std::string& name);

enum class Giving {
    given,
    notGivable,  // the owner, group or an attribute can't be given to a new file
    failed,
};

// Gives the temporary file the owner, group and attributes in `properties`.
Giving giveOwnerAndAttributes(FileReplacement& replacement);
// Gives it the mode (or attributes) in `properties`, just before it is synced.
bool applyMode(FileReplacement& replacement);

// The stream writes straight into the open target: `fileHandle` and
// `streamPath` are set from `targetHandle`.
void writeIntoTarget(FileReplacement& replacement);

bool syncFile(SystemHandle file);
// False if the close reported an error (a write that never reached the disk).
bool closeFile(SystemHandle& file);

// Puts the synced temporary file in place in one rename, letting go of
// `fileHandle` when the system needs it; a newFile never replaces anything
// (name taken, if something is there).
FileResult moveIntoPlace(FileReplacement& replacement);

// Gives the file a new name in the same folder, never replacing anything
// there: the same rename as a newFile's.
FileResult renameWithoutReplacing(const std::string& from, const std::string& to);
void syncFolder(const FileReplacement& replacement);
// Closes and removes the temporary file, in the order the system needs.
void discardTemporaryFile(FileReplacement& replacement);

}  // namespace sys
