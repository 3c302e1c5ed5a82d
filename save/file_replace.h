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

#include "save/file_replacement.h"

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
