/*
 * Reports nobody with -1, so holdOrphanedWorkingCopy goes on to the file's lock.
 */
#include "platform/posix/live_name.h"

int sys::takeLiveName(const std::string&, NameHolder& holder)
{
    holder = NameHolder::nobody;
    return -1;
}
