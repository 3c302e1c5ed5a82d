// The live mark of a working copy: what tells other runs that the copy's
// editor still runs, let go of by the system however the editor ends. On
// POSIX systems a lock on the file (platform/posix/live_mark_posix.cpp), and on
// Linux also a name in the abstract socket namespace, which holds where the
// file system's locks don't (some FUSE file systems;
// platform/linux/live_name_linux.cpp); on Windows a named mutex
// (platform/windows/live_mark_windows.cpp). The working copy's flow is written
// once, in save/working_copy.cpp.
#pragma once

#include <string>

#include "platform/files.h"

// Each part kNoHandle where it isn't held.
struct LiveMark {
    SystemHandle file = kNoHandle;  // the lock on the copy's file
    SystemHandle name = kNoHandle;  // the name the system holds for the process
};

inline bool isHeld(const LiveMark& mark)
{
    return mark.file != kNoHandle || mark.name != kNoHandle;
}

namespace sys {

// Takes the live mark of a working copy whose editor is gone: a regular
// file of the user's own, for the user alone (not a link, not another
// user's file put in a shared folder), that no running editor marks as
// live. `copyName` is the name of the working copy whose mark counts: the
// file's own, or for a version in the making the copy it was to replace.
// While the mark is held, no other run takes the copy for an orphan.
// Nothing held if the file is no such copy.
LiveMark holdOrphanedWorkingCopy(const std::string& path, const std::string& copyName);

// Takes the name part of a live mark for the working copy named
// `copyName`, where the system has one; kNoHandle otherwise, or if it is
// held already.
SystemHandle takeLiveName(const std::string& copyName);

// Makes `mark` the copy's live mark in place of `held` (the parts they
// share stay held): its file part is what writing the copy's present
// version left held (kNoHandle where the system can't carry a lock over a
// rename), taken over here.
void markLive(LiveMark& held, const LiveMark& mark);

// Lets go of every part of the mark.
void releaseLiveMark(LiveMark& mark);

}  // namespace sys
