// The steps of a file replacement that each system takes its own way
// (file_replace_posix.cpp, file_replace_windows.cpp). The order they are
// taken in is written once, in file_replace.cpp. Every step that fails
// leaves what it was given as it was, so the caller can let go of it.
#pragma once

#include <cstdint>
#include <string>

#include "save/file_replacement.h"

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
// A NAME~ copy: anything but a folder there is replaced by the rename.
TargetState inspectOwnCopy(FileReplacement& replacement);
// A recovery copy: the name must be free; `nameTaken` says when it isn't.
TargetState inspectNewFile(FileReplacement& replacement);

// What an ownCopy keeps: the owner, mode and attributes of `likeFile`.
bool readFileProperties(const std::string& likeFile, FileProperties& properties);
// What a file that only the user may read gets.
FileProperties userOnlyProperties();

// Removes the temporary files of the target's earlier saves that were
// killed half-way: those that no running save holds.
void removeStaleTemporaryFiles(const FileReplacement& replacement, const std::string& prefix);

enum class Creation {
    made,        // `tempName`, `fileHandle` and `streamPath` set; held as a running save's
    nameExists,  // try another name
    refused,     // the folder takes no new file
    failed,
};

// Creates the temporary file exclusively: never opens what is already there.
Creation createTemporaryFile(FileReplacement& replacement, const std::string& name);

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

enum class MoveResult { moved, nameTaken, failed };

// Puts the synced temporary file in place in one rename, letting go of
// `fileHandle` when the system needs it; a newFile never replaces anything.
MoveResult moveIntoPlace(FileReplacement& replacement);
void syncFolder(const FileReplacement& replacement);
// Closes and removes the temporary file, in the order the system needs.
void discardTemporaryFile(FileReplacement& replacement);

}  // namespace sys
