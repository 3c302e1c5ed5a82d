// Replacing a file without ever leaving it damaged: the new contents go to a
// fresh temporary file in the target's folder, which is synced and renamed
// over the target only once it is complete.
#pragma once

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
    // POSIX: open on the folder; names are used relative to it, so long
    // paths work. Unused on Windows, where names carry the long-path prefix.
    int folderFd = -1;
    // Open on the file being written, to flush it: a descriptor, or on
    // Windows a handle (as HandleToLong gives it).
    int syncFd = -1;
    bool targetExisted = false;
    bool nameTaken = false;  // a newFile whose name was already there: try another
    bool keepOldContentsFirst = false;  // written in place over an existing file: its old contents must be kept elsewhere first
    unsigned mode = 0;       // what the finished file gets: permission bits, or Windows attributes
    bool keepOwner = false;  // POSIX only, as are the owner and group
    unsigned ownerId = 0;
    unsigned groupId = 0;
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
