// Files held open by descriptor on POSIX systems, shared by the save's
// steps and the reading of the editor's own files: whether two looks saw
// one file, a path that opens the very file a descriptor holds, and a
// folder held open to name files in it. The last two are Linux's own
// (platform/linux/held_files_linux.cpp); a system without them gets the portable
// answers (held_files_posix.cpp: no such path, no such folder), and the
// callers fall back to names.
#pragma once

#include <sys/stat.h>

#include <string>

namespace sys {

bool sameFile(const struct stat& one, const struct stat& other);

// The path by which a stream opens the very file `fd` holds, whatever is
// done to its name meanwhile; empty where the system shows none (Linux
// without /proc: a container, a chroot).
std::string pathOfHeldFile(int fd);

// A folder that may be searched but not read, opened to name files in it
// (Linux's O_PATH); -1 where the system can't, errno left as it was (the
// steps then name files in it by the folder's path).
int openSearchOnlyFolder(const char* path);

}  // namespace sys
