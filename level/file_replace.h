// Replacing a file without ever leaving it damaged: the new contents go to a
// fresh temporary file in the target's folder, which is synced and renamed
// over the target only once it is complete.
#pragma once

#include <sys/types.h>

#include <string>

struct FileReplacement {
    std::string targetPath;  // where the contents end up, symbolic links followed
    std::string tempPath;    // the temporary file, empty when writing in place
    std::string streamPath;  // what the caller's stream opens and writes to
    int syncFd = -1;         // open on the file being written, for fsync
    mode_t mode = 0;         // permission bits the finished file gets
    bool targetExisted = false;
    uid_t ownerId = 0;
    gid_t groupId = 0;
};

// Checks the target can be written and prepares the file to write. Returns
// false, having created nothing, if the save can't be made.
bool beginFileReplacement(const std::string& path, FileReplacement& replacement);

// Puts the written contents in place if writing succeeded, or throws them
// away. Returns true only if the target now holds the new contents.
bool finishFileReplacement(FileReplacement& replacement, bool contentsWritten);

// The prefix of the temporary files made for a target named `fileName`.
std::string temporaryFilePrefix(const std::string& fileName);

// What a line end becomes in a file written in text mode on this system.
extern const char* const kTextLineEnd;
