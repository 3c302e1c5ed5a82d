// On Windows a process's handles are not counted against a small limit, and
// the message box is the system's own, which doesn't end the process: only
// memory is set aside.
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
