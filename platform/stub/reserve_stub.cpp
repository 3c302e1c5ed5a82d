// A new system gives: whatever it counts against a process besides memory
// (POSIX: descriptors) set aside and given back, and the check that enough
// is free for the message box's toolkit to start; and, where a library can
// abort the process, an end with the given status instead. Until then
// nothing is set aside and the box is taken to have room.
#include "platform/reserve.h"

namespace sys {

void setAsideDescriptors() {}

void releaseDescriptors() {}

bool descriptorsFreeForMessageBox()
{
    return true;
}

void endWithStatusOnAbort(int) {}

}  // namespace sys
