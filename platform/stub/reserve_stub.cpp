// A new system gives: whatever it counts against a process besides memory
// (POSIX: descriptors) set aside and given back, and the check that enough
// is free for the message box's toolkit to start; and, where a library can
// abort the process, an end with the given status instead. Until then
// nothing is set aside, and no room is claimed for a box that can't show.
#include "platform/reserve.h"

namespace sys {

void setAsideDescriptors() {}

void releaseDescriptors() {}

bool descriptorsFreeForMessageBox()
{
    return false;
}

void endWithStatusOnAbort(int) {}

}  // namespace sys
