// POSIX names no attributes beyond owner and mode: there are none to keep,
// and a new file gets no ACL from its folder to drop.
#include "platform/posix/file_attributes.h"

void sys::readAttributes(int, FileProperties&) {}

bool sys::giveAttributes(int, const FileProperties&)
{
    return true;
}

bool sys::dropInheritedAcl(int, const FileProperties&)
{
    return true;
}
