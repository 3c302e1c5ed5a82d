// Where the file system can't refuse to replace in a rename (EINVAL), or
// the kernel is older than the call (ENOSYS), a hard link does the same.
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "platform/posix/no_replace_rename.h"

int sys::renameWithoutReplacingAt(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    return linkThenUnlink(fromFolder, from, toFolder, to);
}
