// Files held open by descriptor on POSIX systems, shared by the save's
// steps and the reading of the editor's own files: whether two looks saw
// one file, and a path that opens the very file a descriptor holds. POSIX
// systems only.
#pragma once

#include <sys/stat.h>

#include <string>

bool sameFile(const struct stat& one, const struct stat& other);

// The path through /proc by which a stream opens the very file `fd` holds,
// whatever is done to its name meanwhile; empty where /proc doesn't show it
// (a container, a chroot).
std::string pathOfHeldFile(int fd);
