/*
 * Hands the rename to linkThenUnlink, whose result and errno come back unchanged.
 */
#include "platform/posix/no_replace_rename.h"

int sys::renameWithoutReplacingAt(int fromFolder, const char* from, int toFolder, const char* to)
{
    return linkThenUnlink(fromFolder, from, toFolder, to);
}
