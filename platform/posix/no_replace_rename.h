// A rename that never replaces what is at the new name, on POSIX systems:
// Linux's renameat2 with RENAME_NOREPLACE (platform/linux/
// no_replace_rename_linux.cpp), and the portable way, a hard link made under
// the new name and then the old name removed (link_then_unlink_posix.cpp),
// where the file system or the system has no such rename
// (no_replace_rename_posix.cpp).
#pragma once

namespace sys {

// 0 once the file at `from` (in the folder `fromFolder`, a descriptor or
// AT_FDCWD) has the name `to`, which held nothing; -1 with errno set
// otherwise, EEXIST if the name is taken.
int renameWithoutReplacingAt(int fromFolder, const char* from, int toFolder, const char* to);

// The portable way: a link that fails with EEXIST where the name is taken.
// A link that can't be removed afterwards leaves the file under both names.
int linkThenUnlink(int fromFolder, const char* from, int toFolder, const char* to);

}  // namespace sys
