/*
 * Links the new name before removing the old, so the file is never nameless.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/no_replace_rename.h"

int sys::linkThenUnlink(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (linkat(fromFolder, from, toFolder, to, 0) != 0) return -1;
    unlinkat(fromFolder, from, 0);
    return 0;
}
