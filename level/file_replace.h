// Replacing a file without ever leaving it damaged: the new contents go to a
// fresh temporary file in the target's folder, which is synced and renamed
// over the target only once it is complete.
#pragma once

#include <sys/types.h>

#include <string>

#include "level/file_names.h"

// What kind of file is being written, which decides how an existing one is
// treated.
enum class ReplacedFile {
    // A level the user named: symbolic links are followed, a file that
    // refuses writing is never replaced, and mode and owner are kept.
    level,
    // A name the editor gives (NAME~): a link planted there is replaced
    // itself, never written through; mode and owner come from `likeFile`.
    ownCopy,
    // A name that must not exist yet (a recovery copy): nothing is ever
    // replaced, and only the user may read the file.
    newFile,
};

struct FileReplacement {
    ReplacedFile kind = ReplacedFile::level;
    std::string targetPath;  // where the contents end up, symbolic links followed
    std::string folderPath;  // the target's folder
    std::string fileName;    // the target's name in that folder
    std::string tempName;    // the temporary file in that folder, empty when writing in place
    std::string streamPath;  // what the caller's stream opens and writes to
    int folderFd = -1;  // open on the folder: names are used relative to it, so long paths work
    int syncFd = -1;    // open on the file being written, for fsync
    bool targetExisted = false;
    bool nameTaken = false;  // a newFile whose name was already there: try another
    mode_t mode = 0;         // permission bits the finished file gets
    bool keepOwner = false;
    uid_t ownerId = 0;
    gid_t groupId = 0;
};

// Checks the target can be written and prepares the file to write. Returns
// false, having created nothing, if the save can't be made. For an ownCopy,
// `likeFile` names the file whose mode and owner the copy takes.
bool beginFileReplacement(const std::string& path, FileReplacement& replacement,
                          ReplacedFile kind = ReplacedFile::level,
                          const std::string& likeFile = std::string());

// Puts the written contents in place if writing succeeded, or throws them
// away. Returns true only if the target now holds the new contents.
bool finishFileReplacement(FileReplacement& replacement, bool contentsWritten);

// What a line end becomes in a file written in text mode on this system.
extern const char* const kTextLineEnd;
