// The stub port's live marks: none can be held, so no working copy is
// taken for an orphan. A port must give a mark the system lets go of
// however the editor ends (a lock, a named mutex).
#include "platform/live_mark.h"

LiveMark sys::holdOrphanedWorkingCopy(const std::string&, const std::string&)
{
    return LiveMark{};
}

SystemHandle sys::takeLiveName(const std::string&)
{
    return kNoHandle;
}

void sys::markLive(LiveMark& held, const LiveMark& mark)
{
    held = mark;
}

void sys::releaseLiveMark(LiveMark& mark)
{
    mark = LiveMark{};
}
