// The name part of a working copy's live mark on POSIX systems: on Linux a
// socket in the abstract namespace (platform/linux/live_name_linux.cpp); none
// where POSIX alone is given (live_name_posix.cpp), and the file's lock
// is then the whole mark.
#pragma once

#include <string>

namespace sys {

enum class NameHolder { nobody, thisUser, someoneElse };

// Takes the copy's name: its descriptor, or -1 with `holder` saying who
// has it where it can't be had (nobody, where the system has no such name).
int takeLiveName(const std::string& copyName, NameHolder& holder);

}  // namespace sys
